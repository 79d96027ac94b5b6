#!/bin/sh
# make install, make install-strip and make uninstall: CMake's install, and a record of what it
# put in place kept under the install's own prefix, so that uninstall removes exactly that with
# the build tree or without it.
#
#   install.sh install|install-strip|uninstall BUILD PREFIX      DESTDIR from the environment
#
# BUILD, PREFIX and DESTDIR are absolute (the Makefile makes them so). The record is
# ROOT/share/tollix/installed, ROOT being DESTDIR then PREFIX, and names its paths as the
# installed system sees them, without DESTDIR:
#   version V     the version that installed it
#   file PATH     a file the install wrote
#   dir PATH      a directory it made (those above PREFIX that it made within DESTDIR included;
#                 "/" with a DESTDIR is DESTDIR itself)
# BUILD/installed-roots lists the roots installed into from that build tree, for the message of
# an uninstall that finds no record.
set -eu

action=${1:?install, install-strip or uninstall}
build=${2:?the build tree}
prefix=${3:?the prefix}
destdir=${DESTDIR:-}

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
# The record of an install into a root.
record_of() { printf '%s\n' "${1%/}/share/tollix/installed"; }
record_dir=${root%/}/share/tollix
record=$(record_of "$root")

# The roots of the build tree's earlier installs that still hold one, but this root.
other_live_roots() {
  [ -f "$build/installed-roots" ] || return 0
  while IFS= read -r other; do
    if [ "$other" != "$root" ] && [ -f "$(record_of "$other")" ]; then echo "$other"; fi
  done <"$build/installed-roots"
}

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

# A path of the record as it lies here: DESTDIR in front ("/" is DESTDIR itself).
staged() {
  if [ -n "$destdir" ] && [ "$1" = / ]; then echo "$destdir"; else echo "$destdir$1"; fi
}

# A path as the installed system sees it: DESTDIR taken off.
unstaged() {
  path=${1#"$destdir"}
  echo "${path:-/}"
}

install_files() {
  strip=
  [ "$action" = install-strip ] && strip=--strip
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
  [ -n "$version" ] || fail "$build is no configured build tree"
  # The directories there before: each one the install finds is not its own.
  before=$(mktemp)
  made=$(mktemp)
  trap 'rm -f -- "$before" "$made"' EXIT
  if [ -d "$root" ]; then find "$root" -type d >"$before"; fi
  above=
  dir=$root
  while [ ! -d "$dir" ] && within_destdir "$dir"; do
    above="$above$dir$nl"
    dir=$(dirname -- "$dir")
  done

  rm -f "$build/install_manifest.txt"
  DESTDIR=$destdir cmake --install "$build" --prefix "$prefix" $strip
  mkdir -p -- "$record_dir"

  # CMake's manifest names the files without DESTDIR.
  {
    echo "version $version"
    while IFS= read -r file || [ -n "$file" ]; do
      [ -n "$file" ] || continue
      echo "file $file"
      dir=$(dirname -- "$destdir$file")
      while :; do
        grep -qxF -- "$dir" "$before" || echo "dir $(unstaged "$dir")"
        if [ "$dir" = "$root" ] || [ "$dir" = / ]; then break; fi
        dir=$(dirname -- "$dir")
      done
    done <"$build/install_manifest.txt"
    grep -qxF -- "$record_dir" "$before" || echo "dir $(unstaged "$record_dir")"
    printf '%s' "$above" | while IFS= read -r dir; do echo "dir $(unstaged "$dir")"; done
    # An earlier install into the same root: what it put there is still to be removed.
    if [ -f "$record" ]; then grep -v '^version ' "$record"; fi
  } | awk '!seen[$0]++' >"$made"
  cp -- "$made" "$record.new"
  mv -- "$record.new" "$record"
  # The roots that still hold an install, this one last.
  {
    other_live_roots
    echo "$root"
  } >"$build/installed-roots.new"
  mv -- "$build/installed-roots.new" "$build/installed-roots"
}

uninstall_files() {
  if [ ! -f "$record" ]; then
    known=$(other_live_roots | while IFS= read -r other; do printf ' %s' "$other"; done)
    fail "nothing was installed into $root: it has no $record${known:+ (installed from $build:$known)}"
  fi
  head -n 1 -- "$record" | grep -q '^version ' || fail "$record is no record of an install"

  # Every path is checked before anything is removed: the files lie under the root, the
  # directories under it or on the way to it, and all of them within DESTDIR.
  while IFS= read -r line; do
    path=$(staged "${line#* }")
    case $line in
      "version "*) continue ;;
      "file "*) under_root "$path" ;;
      "dir "*) under_root "$path" || [ "$path" = "$root" ] || case $root in "$path"/*) true ;; *) false ;; esac ;;
      *) false ;;
    esac || fail "$record names $line, not within $root: nothing removed"
    within_destdir "$path" || fail "$record names $path, outside DESTDIR $destdir: nothing removed"
  done <"$record"

  sed -n 's/^file //p' "$record" | while IFS= read -r file; do
    file=$(staged "$file")
    if [ -d "$file" ] && [ ! -L "$file" ]; then
      echo "make uninstall: $file is now a directory: left as it is" >&2
    else
      rm -f -- "$file"
    fi
  done
  dirs=$(sed -n 's/^dir //p' "$record")
  rm -f -- "$record"
  # The deepest first, so that a directory is empty when its turn comes; one that holds
  # anything else stays.
  printf '%s\n' "$dirs" | LC_ALL=C sort -r | while IFS= read -r dir; do
    [ -n "$dir" ] || continue
    dir=$(staged "$dir")
    if [ -d "$dir" ] && [ -z "$(ls -A -- "$dir")" ]; then rmdir -- "$dir"; fi
  done
  if [ -f "$build/installed-roots" ]; then
    grep -vxF -- "$root" "$build/installed-roots" >"$build/installed-roots.new" || true
    mv -- "$build/installed-roots.new" "$build/installed-roots"
  fi
}

case $action in
  install | install-strip) install_files ;;
  uninstall) uninstall_files ;;
  *) fail "unknown action $action" ;;
esac
