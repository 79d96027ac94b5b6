#!/bin/sh
# Sees that the Debian packages of the named groups of packaging/packages.txt are installed, with
# one dpkg-query for them all. What is missing is installed with apt-get when root may; else the
# target stops with the apt-get line to type. Only shell built-ins besides id, dpkg-query, apt-get.
#
#   sh packaging/need.sh GROUP...
set -u

case $0 in */*) list=${0%/*}/packages.txt ;; *) list=packages.txt ;; esac
say() { printf 'need.sh: %s\n' "$*" >&2; }

if [ $# -eq 0 ]; then
  say "usage: need.sh GROUP... (the groups of $list)"
  exit 2
fi
if ! [ -r "$list" ]; then
  say "cannot read $list"
  exit 2
fi

# The packages of the named groups, each once, in the order of the list; "?" marks the optional.
wanted='' optional='' seen=''
while IFS= read -r line || [ -n "$line" ]; do
  line=${line%%#*}
  case $line in *:*) ;; *) continue ;; esac
  group=${line%%:*}
  group=${group%"${group##*[! ]}"}  # without trailing blanks
  seen="$seen $group "
  for name in "$@"; do
    [ "$name" = "$group" ] || continue
    for package in ${line#*:}; do
      case $package in *\?) package=${package%\?} optional="$optional $package " ;; esac
      case " $wanted " in *" $package "*) ;; *) wanted="$wanted $package" ;; esac
    done
  done
done <"$list"
for name in "$@"; do
  case $seen in *" $name "*) ;; *) say "no group \"$name\" in $list"; exit 2 ;; esac
done
[ -n "$wanted" ] || exit 0

if ! command -v dpkg-query >/dev/null 2>&1; then
  say "no dpkg-query here, so nothing is checked; this needs the Debian packages$wanted"
  exit 0
fi
# "STATUS:NAME " for each package dpkg knows; one it has never seen gives nothing.
# shellcheck disable=SC2016,SC2086
status=" $(dpkg-query -W -f='${db:Status-Status}:${Package} ' $wanted 2>/dev/null)"
missing='' later=''
for package in $wanted; do
  case $status in *" installed:$package "*) continue ;; esac
  case $optional in
    *" $package "*) later="$later $package" ;;
    *) missing="$missing $package" ;;
  esac
done
[ -n "$missing$later" ] || exit 0

if [ "$(id -u 2>/dev/null)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
  say "installing the missing Debian packages:$missing$later"
  export DEBIAN_FRONTEND=noninteractive
  # Waits for another apt-get's lock instead of failing on it.
  apt="apt-get -q -y -o DPkg::Lock::Timeout=300"
  $apt update >/dev/null 2>&1 || say "apt-get update failed; installing from the lists there are"
  # shellcheck disable=SC2086
  if [ -n "$missing" ] && ! $apt install $missing >/dev/null; then
    say "apt-get could not install them (is there no network?); when it can, type:"
    printf '    apt-get install%s\n' "$missing$later" >&2
    exit 1
  fi
  # shellcheck disable=SC2086
  if [ -n "$later" ] && ! $apt install $later >/dev/null; then
    say "apt-get could not install$later: the tests that need it skip"
  fi
  exit 0
fi

if [ -n "$missing" ]; then
  say "missing Debian packages:$missing; install them, then make again:"
  printf '    sudo apt-get install%s\n' "$missing$later" >&2
  exit 1
fi
say "without$later the tests that need it skip; to have them, type:"
printf '    sudo apt-get install%s\n' "$later" >&2
