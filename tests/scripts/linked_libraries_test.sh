#!/usr/bin/env bash
# The libraries only the full-screen terminal, drawing and sound need are
# loaded when first used, never at the start: the program names none of
# them among its needed libraries, nor does any library it needs, and each
# name it loads them by is the soname of the library its headers came with
# (a new major version would otherwise leave the terminal, PDF pages,
# charts or tones failing unseen).
#
#   linked_libraries_test.sh PROGRAM SOURCE_DIR [COMPILER]
set -u
program=$1
root=$2
compiler=${3:-c++}
if [ ! -x "$program" ]; then
  echo "$program is not built here"
  exit 77
fi
loaded_when_used='libncursesw|libtinfo|libcairo|libfontconfig|libasound|libX11|libxcb|libpixman|libfreetype|libpng'
status=0

needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
grep -q '^libc\.so' <<<"$needed" || { echo "no needed libraries read: $needed"; exit 1; }
if grep -E "^($loaded_when_used)[^[:space:]]*\.so" <<<"$needed"; then
  echo "the program links what it should load when used (above)"
  status=1
fi
# What the loader maps before main, the libraries' own needs included.
if ldd "$program" | grep -E "^[[:space:]]*($loaded_when_used)[^[:space:]]*\.so"; then
  echo "the program's start loads what it should load when used (above)"
  status=1
fi

names=$(grep -ohE '"lib[a-z0-9]+\.so\.[0-9]+"' "$root"/src/platform/*.h "$root"/src/platform/*.cc | tr -d '"' | sort -u)
for library in libncursesw.so.6 libtinfo.so.6 libcairo.so.2 libfontconfig.so.1 libasound.so.2; do
  grep -qxF "$library" <<<"$names" || { echo "src/platform/ does not load $library"; status=1; }
done
for name in $names; do
  development=$("$compiler" -print-file-name="${name%%.so.*}.so")
  if [ ! -e "$development" ]; then
    echo "$name: no ${name%%.so.*}.so to compare with"
    status=1
    continue
  fi
  # A linker script (libncursesw.so is INPUT(libncursesw.so.6 -ltinfo))
  # stands for the first library it names, beside it.
  if [ "$(head -c 4 "$development")" != $'\x7fELF' ]; then
    input=$(grep -oE '\blib[a-z0-9]+\.so[.0-9]*' "$development" | head -1)
    development=$(dirname "$development")/$input
  fi
  soname=$(readelf -d "$development" 2>/dev/null | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
  if [ "$soname" != "$name" ]; then
    echo "$name is loaded, but $development is $soname"
    status=1
  fi
done
exit $status
