#!/usr/bin/env bash
# Fails when a C++ file of the tree is not laid out as .clang-format says; `clang-format -i FILE` fixes one.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' '*.inl' '*.hpp' | xargs -0 clang-format --dry-run -Werror
echo "check-format: every C++ file is laid out as .clang-format says"
