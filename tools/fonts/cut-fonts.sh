#!/usr/bin/env bash
# Regenerates the editor's two embedded fonts in ui/fonts/ from Debian's font packages:
#
#   NotoSansJP-Regular-subset.otf  "Noto Sans CJK JP" Regular (fonts-noto-cjk), cut down to Latin
#                                  text, punctuation, the symbols the editor draws, full-width forms,
#                                  kana and exactly the kanji the editor's texts use;
#   JetBrainsMono-Regular.ttf      JetBrains Mono Regular (fonts-jetbrains-mono), unchanged;
#
# and their licence texts next to them. The characters to keep beyond the fixed ranges are read
# from the editor's sources (ui/, and tests/ui/ for the texts the tests check), so run this again
# after adding a text with new kanji: the glyph test fails until then.
#
# The normal build does not need the font packages; this script installs what it needs itself.
# Idempotent: packages already present are left alone.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="$root/ui/fonts"

"$root/scripts/install-deps.sh" fonts-noto-cjk fonts-jetbrains-mono python3-fonttools

noto_collection=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
mono_font=/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Regular.ttf
noto_copyright=/usr/share/doc/fonts-noto-cjk/copyright

# The system's own Python: it is the one python3-fonttools installs into.
python=/usr/bin/python3

mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Every character outside plain ASCII that the editor's sources hold.
"$python" - "$root" > "$work/unicodes.txt" <<'PY'
import pathlib, sys
root = pathlib.Path(sys.argv[1])
found = set()
for folder in ("ui", "tests/ui"):
    for path in sorted((root / folder).rglob("*")):
        if path.suffix in (".h", ".cpp") and path.is_file():
            found.update(ord(c) for c in path.read_text(encoding="utf-8") if ord(c) > 0x7e)
print(",".join(f"U+{c:04X}" for c in sorted(found)))
PY

# Fixed ranges: Basic Latin, Latin-1 Supplement, general punctuation, arrows, the minus and
# multiplication signs, triangles and stars, CJK symbols and punctuation, hiragana, katakana,
# half-width and full-width forms.
ranges="U+0020-007E,U+00A0-00FF,U+2000-206F,U+2190-2193,U+2212,U+25B2,U+25B6,U+25BC,U+25C0,U+25CF,U+2605,U+2606"
ranges+=",U+3000-303F,U+3040-309F,U+30A0-30FF,U+FF00-FFEF"

# The collection holds the five regional faces and their monospaced variants: find the JP one.
face="$("$python" - "$noto_collection" <<'PY'
import sys
from fontTools.ttLib import TTCollection
for index, font in enumerate(TTCollection(sys.argv[1], lazy=True).fonts):
    names = font["name"]
    if (names.getDebugName(1), names.getDebugName(2)) == ("Noto Sans CJK JP", "Regular"):
        print(index)
        break
else:
    sys.exit("no Noto Sans CJK JP Regular face in " + sys.argv[1])
PY
)"

"$python" -m fontTools.subset "$noto_collection" --font-number="$face" \
  --unicodes="$ranges,$(cat "$work/unicodes.txt")" \
  --layout-features='*' --name-IDs='*' --name-legacy --name-languages='*' \
  --output-file="$out/NotoSansJP-Regular-subset.otf"

cp "$mono_font" "$out/JetBrainsMono-Regular.ttf"

# Licence texts: the SIL Open Font License 1.1 as Debian ships it for fonts-noto-cjk, with each
# font's own copyright and licence statement from its name table.
"$python" - "$noto_copyright" "$out" <<'PY'
import pathlib, sys
from fontTools.ttLib import TTFont

copyright_file, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
lines = copyright_file.read_text(encoding="utf-8").splitlines()
start = lines.index("License: SIL-1.1", lines.index("License: SIL-1.1") + 1) + 1
ofl = []
for line in lines[start:]:
    if not line.startswith(" "):
        break
    ofl.append("" if line.strip() == "." else line[1:])
ofl_text = "\n".join(ofl).strip("\n") + "\n"

for font_file, licence_file in (("NotoSansJP-Regular-subset.otf", "NotoSansJP-LICENSE.txt"),
                                ("JetBrainsMono-Regular.ttf", "JetBrainsMono-LICENSE.txt")):
    names = TTFont(out / font_file)["name"]
    header = [f"{font_file}: {names.getDebugName(4)}, {names.getDebugName(5)}", ""]
    for name_id in (0, 13, 14):
        text = names.getDebugName(name_id)
        if text:
            header += [text, ""]
    (out / licence_file).write_text("\n".join(header) + "\n" + ofl_text, encoding="utf-8")
PY

"$python" - "$out/NotoSansJP-Regular-subset.otf" "$out/JetBrainsMono-Regular.ttf" <<'PY'
import os, sys
from fontTools.ttLib import TTFont
for path in sys.argv[1:]:
    cmap = TTFont(path).getBestCmap()
    kana = sum(1 for c in cmap if 0x3040 <= c <= 0x30FF)
    kanji = sum(1 for c in cmap if 0x4E00 <= c <= 0x9FFF)
    print(f"{os.path.basename(path)}: {os.path.getsize(path)} bytes, {len(cmap)} code points "
          f"({kana} kana, {kanji} kanji)")
PY
