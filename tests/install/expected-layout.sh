# shellcheck shell=bash
# The files an install holds beneath its prefix, sorted: the two bundles as the build makes them,
# the two programs, the documents, and nothing else (no test or development tool).
kestravo_expected_layout() {
  local vst3_arch
  vst3_arch="$(uname -m)-linux"
  printf '%s\n' \
    bin/KESTRAVO \
    bin/kestravo \
    lib/lv2/KESTRAVO.lv2/dsp.ttl \
    lib/lv2/KESTRAVO.lv2/libKESTRAVO.so \
    lib/lv2/KESTRAVO.lv2/manifest.ttl \
    lib/lv2/KESTRAVO.lv2/ui.ttl \
    "lib/vst3/KESTRAVO.vst3/Contents/$vst3_arch/KESTRAVO.so" \
    share/doc/kestravo/LICENSE \
    share/doc/kestravo/README.md | LC_ALL=C sort
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
