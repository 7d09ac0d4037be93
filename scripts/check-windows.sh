#!/usr/bin/env bash
# Compiles, syntax only, every translation unit of the Windows build with the MinGW-w64 cross compiler,
# so the win32 code and the _WIN32 branches cannot rot unseen. Debian has no Windows builds of SDL2,
# OpenAL, libvorbis, libpng, FreeType or libepoxy, so the units that include those (directly or through
# a header of ours) are left out; the header-only dependencies are taken from the system's include folder.
# Usage: scripts/check-windows.sh [BUILD_DIR]   (a configured build folder, for the generated headers)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/dev}"
cxx=x86_64-w64-mingw32-g++-posix
command -v "$cxx" >/dev/null || { echo "check-windows: $cxx not found (scripts/install-deps.sh installs it)" >&2; exit 1; }
[ -f "$build/compile_commands.json" ] || { echo "check-windows: configure $build first" >&2; exit 1; }
# The project's own include folders, as the build gives them to the engine's units.
includes=$(grep -m1 -oE '"command": "[^"]*/source/core/Main\.cpp' "$build/compile_commands.json" |
  grep -oE -- "-I[^ ]+" | grep -F -e "-I$PWD/" -e "-I$(cd "$build" && pwd)/" | tr '\n' ' ')
[ -n "$includes" ] || { echo "check-windows: no include folders found in $build/compile_commands.json" >&2; exit 1; }

# Only the header-only libraries, never the host's own system headers.
deps=$(mktemp -d)
trap 'rm -rf "$deps"' EXIT
for h in nlohmann mbedtls psa pugixml.hpp pugiconfig.hpp; do ln -s "/usr/include/$h" "$deps/$h"; done
for h in /usr/include/luajit-2.1/*; do ln -s "$h" "$deps/"; done

NATIVE_ONLY='#include <(SDL|AL/|vorbis/|png\.h|ft2build\.h|epoxy/)'
declare -A needsNative=()
# Whether a file includes a library with no Windows build here, directly or through one of our headers.
native() {
  local file="$1" inc dir
  [ -n "${needsNative[$file]+x}" ] && { [ "${needsNative[$file]}" = 1 ]; return; }
  needsNative[$file]=0
  if grep -qE "$NATIVE_ONLY" "$file"; then needsNative[$file]=1; return 0; fi
  dir=$(dirname "$file")
  while read -r inc; do
    for candidate in "source/$inc" "$dir/$inc"; do
      if [ -f "$candidate" ] && native "$candidate"; then needsNative[$file]=1; return 0; fi
    done
  done < <(sed -nE 's/^#include "([^"]+)".*/\1/p' "$file")
  return 1
}

units=()
skipped=()
while IFS= read -r unit; do
  if native "$unit"; then skipped+=("$unit"); else units+=("$unit"); fi
done < <(find source -name '*.cpp' -not -path '*/posix/*' | sort)

failed=0
check() {
  "$cxx" -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror -D_WIN32_WINNT=0x0A00 -DUNICODE -D_UNICODE \
    $includes -isystem "$deps" "$1"
}
export -f check
export cxx deps includes
if ! printf '%s\n' "${units[@]}" | xargs -P "$(nproc)" -I{} bash -c 'check "$1" || { echo "FAILED: $1"; exit 1; }' _ {}; then
  failed=1
fi
echo "check-windows: ${#units[@]} units checked, ${#skipped[@]} left out for libraries with no Windows build here:"
printf '  %s\n' "${skipped[@]}"
exit "$failed"
