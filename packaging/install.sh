#!/bin/sh
# make install and make uninstall: CMake's install, and a record of each install in the build tree
# (the files and the directories it made, with DESTDIR), so that uninstall removes exactly those.
#
#   install.sh install|uninstall BUILD PREFIX      DESTDIR from the environment, as CMake reads it
#
# BUILD, PREFIX and DESTDIR are absolute (the Makefile makes them so). Each DESTDIR and PREFIX has
# a record of its own, BUILD/install-records/<checksum of the root>.txt:
#   root ROOT     DESTDIR then PREFIX: what every path below lies under
#   file PATH     a file the install wrote
#   dir PATH      a directory it made (ROOT and those above it included, never one above DESTDIR)
set -eu

action=${1:?install or uninstall}
build=${2:?the build tree}
prefix=${3:?the prefix}
destdir=${DESTDIR:-}
records=$build/install-records

fail() {
  echo "make $action: $*" >&2
  exit 1
}

nl='
'
for path in "$build" "$prefix" ${destdir:+"$destdir"}; do
  case $path in
    /*) ;;
    *) fail "$path is not an absolute path" ;;
  esac
  case $path in
    *"$nl"*) fail "a path with a line end in it cannot be recorded" ;;
  esac
done
destdir=${destdir%/}
root=$destdir${prefix%/}
[ -n "$root" ] || root=/
record=$records/$(printf '%s' "$root" | cksum | cut -d ' ' -f 1).txt

# Whether a path lies below the root.
under_root() {
  case $root in
    /) case $1 in /?*) return 0 ;; esac ;;
    *) case $1 in "$root"/?*) return 0 ;; esac ;;
  esac
  return 1
}

# Whether a path lies within DESTDIR (always, without one).
within_destdir() {
  [ -z "$destdir" ] && return 0
  case $1 in
    "$destdir" | "$destdir"/*) return 0 ;;
  esac
  return 1
}

install_files() {
  mkdir -p "$records"
  # The directories there before: each one the install finds is not its own.
  before=$records/dirs-before
  if [ -d "$root" ]; then find "$root" -type d >"$before"; else : >"$before"; fi
  above=
  dir=$root
  while [ ! -d "$dir" ] && within_destdir "$dir"; do
    above="$above$dir$nl"
    dir=$(dirname -- "$dir")
  done

  rm -f "$build/install_manifest.txt"
  DESTDIR=$destdir cmake --install "$build" --prefix "$prefix" --strip

  # CMake's manifest names the files without DESTDIR.
  made=$records/record.new
  {
    echo "root $root"
    while IFS= read -r file || [ -n "$file" ]; do
      [ -n "$file" ] || continue
      echo "file $destdir$file"
      dir=$(dirname -- "$destdir$file")
      while :; do
        grep -qxF -- "$dir" "$before" || echo "dir $dir"
        if [ "$dir" = "$root" ] || [ "$dir" = / ]; then break; fi
        dir=$(dirname -- "$dir")
      done
    done <"$build/install_manifest.txt"
    printf '%s' "$above" | sed 's/^/dir /'
    # An earlier install into the same root: what it put there is still to be removed.
    if [ -f "$record" ]; then grep -v '^root ' "$record"; fi
  } | awk '!seen[$0]++' >"$made"
  mv -- "$made" "$record"
  rm -f -- "$before"
}

uninstall_files() {
  if [ ! -f "$record" ]; then
    known=$(cat -- "$records"/*.txt 2>/dev/null | sed -n 's/^root //p' | sort)
    fail "nothing was installed into $root from $build${known:+ (installed: $(echo "$known" | paste -sd ' ' -))}"
  fi
  [ "$(head -n 1 -- "$record")" = "root $root" ] || fail "$record is not the record of $root"

  # Every path is checked before anything is removed: the files lie under the root, the
  # directories under it or on the way to it, and all of them within DESTDIR.
  while IFS= read -r line; do
    path=${line#* }
    case $line in
      "root "*) continue ;;
      "file "*) under_root "$path" ;;
      "dir "*) under_root "$path" || [ "$path" = "$root" ] || case $root in "$path"/*) true ;; *) false ;; esac ;;
      *) false ;;
    esac || fail "$record names $line, not within $root: nothing removed"
    within_destdir "$path" || fail "$record names $path, outside DESTDIR $destdir: nothing removed"
  done <"$record"

  sed -n 's/^file //p' "$record" | while IFS= read -r file; do
    if [ -d "$file" ] && [ ! -L "$file" ]; then
      echo "make uninstall: $file is now a directory: left as it is" >&2
    else
      rm -f -- "$file"
    fi
  done
  # The deepest first, so that a directory is empty when its turn comes; one that holds
  # anything else stays.
  sed -n 's/^dir //p' "$record" | LC_ALL=C sort -r | while IFS= read -r dir; do
    if [ -d "$dir" ] && [ -z "$(ls -A -- "$dir")" ]; then rmdir -- "$dir"; fi
  done
  rm -f -- "$record"
  rmdir -- "$records" 2>/dev/null || true
}

case $action in
  install) install_files ;;
  uninstall) uninstall_files ;;
  *) fail "unknown action $action" ;;
esac
