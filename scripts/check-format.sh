#!/usr/bin/env bash
# Checks that every C++ file of the project is formatted as .clang-format says; with --fix,
# formats them in place instead. CI runs the check and fails on any difference.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

mapfile -t files < <(git ls-files '*.cpp' '*.h')

if [[ "${1:-}" == "--fix" ]]; then
  clang-format -i "${files[@]}"
  echo "Formatted ${#files[@]} files"
else
  clang-format --dry-run --Werror "${files[@]}"
  echo "Format check: ${#files[@]} files as .clang-format says"
fi
