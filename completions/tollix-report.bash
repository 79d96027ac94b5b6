# bash completion for tollix-report: its options, commands, formats, months, period words and
# days, and directories for -C, files for -o. An option or a command more is one line in the tables
# below.

# Each option, what its value is (dir, file, format, text: nothing to offer; - for none) and
# what it is.
_tollix_report_options='
-C           dir     read DIR; more than once, each DIR as one report
--directory  dir     read DIR; more than once, each DIR as one report
-f           format  the form of the report
--format     format  the form of the report
-o           file    write to FILE (- for standard output)
--output     file    write to FILE (- for standard output)
--from       text    the first day of a period, YYYY-MM-DD or YYYYMMDD
--to         text    the last day of a period, YYYY-MM-DD or YYYYMMDD
--cycle-day  text    months that start on day N of the month, 1 to 28
--today      text    the day that today, last-month, forecast count from, YYYY-MM-DD
--limit      text    a limit in dollars for the total, each month or year, the forecast
--zeros      -       every line, also those without minutes
--forum      text    the records of this forum only
--baud1      text    Baud 1 for this run
--rate1      text    Rate 1 for this run, dollars an hour
--baud2      text    Baud 2 for this run
--rate2      text    Rate 2 for this run, dollars an hour
--free       text    a free forum for this run, up to five
--no-free    -       no free forum for this run
--quiet      -       check: the findings only
--by-forum   -       forecast: the forums of the days so far too
--by-cycle   -       plans: the billing cycles of each plan too
-h           -       show the help and exit
--help       -       show the help and exit
--version    -       show the version and exit
'
# Each command, what the words after it are, in turn (- for none), and what it reports.
_tollix_report_commands='
forums  period,day  by forum for the year, a month, a day or a period
months  months      by month, of every year or of a period
years   -           by year
records period,day  every record of the year, a month, a day or a period
forecast -          the billing month of today, at this pace, against a limit
plans   file,periods  the records priced under each plan of a plans file
check   -           what TOLLIX would read differently than meant
'
_tollix_report_formats='text print csv json chart html svg'
_tollix_report_months='JAN FEB MAR APR MAY JUN JUL AUG SEP OCT NOV DEC'
# The periods counted from today: of whole months (for months), and all of them.
_tollix_report_month_words='this-month last-month this-year last-year this-cycle last-cycle'
_tollix_report_words="today yesterday $_tollix_report_month_words"

# The kind of value that an option takes (-: none), or nothing for an option not in the table.
_tollix_report_value_of() {
  local name kind
  while read -r name kind _; do
    if [[ -n $name && $name == "$1" ]]; then
      printf '%s\n' "$kind"
      return
    fi
  done <<<"$_tollix_report_options"
}

# COMPREPLY for a value of the given kind.
_tollix_report_value() {
  local kind=$1 cur=$2
  case $kind in
    dir)
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -d -- "$cur")
      ;;
    file)
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      ;;
    format) mapfile -t COMPREPLY < <(compgen -W "$_tollix_report_formats" -- "$cur") ;;
    period)
      # The months in the case the word was begun in (both are read), and the words.
      local months=$_tollix_report_months
      [[ $cur == [a-z]* ]] && months=${months,,}
      mapfile -t COMPREPLY < <(compgen -W "$months $_tollix_report_words" -- "$cur")
      ;;
    months) mapfile -t COMPREPLY < <(compgen -W "$_tollix_report_month_words" -- "$cur") ;;
    periods) mapfile -t COMPREPLY < <(compgen -W "$_tollix_report_words" -- "$cur") ;;
    day) mapfile -t COMPREPLY < <(compgen -W "$(echo {1..31})" -- "$cur") ;;
  esac
}

_tollix_report() {
  local cword=$COMP_CWORD
  local cur=${COMP_WORDS[cword]} prev=${COMP_WORDS[cword-1]} kind
  COMPREPLY=()

  # A value: "--format=c" is three words where COMP_WORDBREAKS holds "=", one where it does not.
  if [[ $cur == = ]]; then
    _tollix_report_value "$(_tollix_report_value_of "$prev")" ""
    return
  elif [[ $prev == = ]] && ((cword >= 2)); then
    _tollix_report_value "$(_tollix_report_value_of "${COMP_WORDS[cword-2]}")" "$cur"
    return
  elif [[ $cur == --*=* ]]; then
    _tollix_report_value "$(_tollix_report_value_of "${cur%%=*}")" "${cur#*=}"
    COMPREPLY=("${COMPREPLY[@]/#/${cur%%=*}=}")
    return
  fi
  kind=$(_tollix_report_value_of "$prev")
  if [[ -n $kind && $kind != - ]]; then
    _tollix_report_value "$kind" "$cur"
    return
  fi

  # The words before this one that are no options nor their values: the command and its words.
  local -a words=()
  local i=1 word ended=
  while ((i < cword)); do
    word=${COMP_WORDS[i]}
    if [[ -z $ended && $word == -* && $word != - ]]; then
      if [[ $word == -- ]]; then
        ended=1
      elif [[ $word != *=* && ${COMP_WORDS[i+1]} == = ]]; then
        ((i += 2))
      elif [[ $word != *=* ]]; then
        kind=$(_tollix_report_value_of "$word")
        [[ -n $kind && $kind != - ]] && ((i++))
      fi
    else
      words+=("$word")
    fi
    ((i++))
  done

  if [[ -z $ended && $cur == -* ]]; then
    local name offers=()
    while read -r name kind _; do
      [[ -z $name ]] && continue
      if [[ $name == --* && $kind != - ]]; then offers+=("$name="); else offers+=("$name"); fi
    done <<<"$_tollix_report_options"
    mapfile -t COMPREPLY < <(compgen -W "${offers[*]}" -- "$cur")
    [[ ${COMPREPLY[*]} == *= ]] && compopt -o nospace 2>/dev/null
    return
  fi

  local command after names=()
  if ((${#words[@]} == 0)); then
    while read -r command after _; do
      [[ -n $command ]] && names+=("$command")
    done <<<"$_tollix_report_commands"
    mapfile -t COMPREPLY < <(compgen -W "${names[*]}" -- "$cur")
    return
  fi
  while read -r command after _; do
    if [[ -n $command && $command == "${words[0]}" ]]; then
      local -a kinds
      IFS=, read -r -a kinds <<<"$after"
      _tollix_report_value "${kinds[${#words[@]} - 1]}" "$cur"
      return
    fi
  done <<<"$_tollix_report_commands"
}

complete -F _tollix_report tollix-report
