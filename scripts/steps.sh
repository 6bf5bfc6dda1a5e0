# Set-up steps of run.sh and test.sh (sourced): a step that fails says which it was and with what
# status, and ends the script with that status.
step() {
  local name=$1 status=0
  shift
  "$@" || status=$?
  if ((status != 0)); then
    echo "${0##*/}: the $name step failed with status $status ($*)" >&2
    exit "$status"
  fi
}
