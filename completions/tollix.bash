# bash completion for tollix: its options, and directories for -C. It takes no other argument.
# An option more is one line in the table below.

# Each option, what its value is (dir; - for none) and what it is.
_tollix_options='
-C           dir  change to DIR first, then run there
--directory  dir  change to DIR first, then run there
-h           -    show the help and exit
--help       -    show the help and exit
--version    -    show the version and exit
'

_tollix() {
  local cword=$COMP_CWORD
  local cur=${COMP_WORDS[cword]} prev=${COMP_WORDS[cword-1]} option=
  COMPREPLY=()
  # "--directory=D" is three words where COMP_WORDBREAKS holds "=", one where it does not.
  if [[ $cur == = ]]; then
    option=$prev cur=
  elif [[ $prev == = ]] && ((cword >= 2)); then
    option=${COMP_WORDS[cword-2]}
  elif [[ $cur == --*=* ]]; then
    option=${cur%%=*} cur=${cur#*=}
  else
    option=$prev
  fi

  local name kind offers=()
  while read -r name kind _; do
    [[ -z $name ]] && continue
    if [[ $name == "$option" && $kind == dir ]]; then
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -d -- "$cur")
      [[ ${COMP_WORDS[cword]} == --*=* ]] && COMPREPLY=("${COMPREPLY[@]/#/$option=}")
      return
    fi
    if [[ $name == --* && $kind != - ]]; then offers+=("$name="); else offers+=("$name"); fi
  done <<<"$_tollix_options"
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "${offers[*]}" -- "$cur")
    [[ ${COMPREPLY[*]} == *= ]] && compopt -o nospace 2>/dev/null
  fi
}

complete -F _tollix tollix
