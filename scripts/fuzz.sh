#!/usr/bin/env bash
# Runs each fuzz target of the sanitizer build (scripts/test-sanitizers.sh) for a bounded time,
# starting from the seed corpora in tools/fuzz/corpus, and fails on any finding: a crash, a
# sanitizer report, an input slower than the per-input timeout or one that needs too much memory.
#
#   scripts/fuzz.sh                        # every target, KESTRAVO_FUZZ_SECONDS (default 120) each
#   KESTRAVO_FUZZ_SECONDS=900 scripts/fuzz.sh state
#
# What a target finds is kept as build-asan/fuzz/<target>/crash-* (and leak-, timeout-, oom-);
# replay one with `build-asan/tools/fuzz/kestravo_fuzz_<target> FILE`. Inputs that reached new
# code are kept in build-asan/fuzz/<target>/corpus for the next run, never in the source tree.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${KESTRAVO_FUZZ_SECONDS:-120}"
targets=("$@")
if ((${#targets[@]} == 0)); then targets=(state sample_import); fi

jobs="$(nproc 2>/dev/null || echo 2)"
cmake --build build-asan --parallel "$jobs" --target "${targets[@]/#/kestravo_fuzz_}"

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

for target in "${targets[@]}"; do
  work="build-asan/fuzz/${target}"
  mkdir -p "${work}/corpus"
  echo "fuzz: kestravo_fuzz_${target} for ${seconds} s"
  # -close_fd_mask=3: the decoders' own chatter stays out of the log; findings are still reported.
  "build-asan/tools/fuzz/kestravo_fuzz_${target}" "${work}/corpus" "tools/fuzz/corpus/${target}" \
      -max_total_time="${seconds}" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="${work}/" -close_fd_mask=3 -print_final_stats=1
done
