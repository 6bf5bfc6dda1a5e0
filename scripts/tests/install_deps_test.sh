#!/usr/bin/env bash
# The set-up on machines that lack packages: install-deps.sh, run.sh and test.sh against stand-in
# dpkg-query, apt-get and sudo, on a PATH that holds only them and the few tools the scripts use.
# The stand-in dpkg-query answers as the real one: the packages it knows, each with its state, a
# complaint on stderr for each it does not know, and status 1 when there was one.
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Every package that install-deps.sh must ask about, in the list's order.
mapfile -t listed < <(sed 's/#.*//' "$top/scripts/debian-packages.txt" | tr -s ' \t' '\n\n' | grep -v '^$')

tools="$work/tools"
mkdir -p "$tools"
for tool in bash awk grep sed tr id dirname nproc cat; do ln -s "$(command -v "$tool")" "$tools/$tool"; done

# make_machine DIR: stand-ins that read the machine's state from DIR/unknown, DIR/known (state
# and name per line) and DIR/apt-status, and log what they are asked to DIR/log.
make_machine() {
  local dir=$1
  mkdir -p "$dir/bin"
  : >"$dir/log"
  cat >"$dir/bin/dpkg-query" <<STANDIN
#!/usr/bin/env bash
status=0
for arg in "\$@"; do
  case "\$arg" in -*) continue ;; esac
  echo "\$arg" >>"$dir/asked"
  if grep -qxF -- "\$arg" "$dir/unknown"; then
    echo "dpkg-query: no packages found matching \$arg" >&2
    status=1
  else
    state=\$(awk -v p="\$arg" '\$2 == p {print \$1}' "$dir/known")
    echo "\${state:-installed} \$arg"
  fi
done
exit \$status
STANDIN
  cat >"$dir/bin/apt-get" <<STANDIN
#!/usr/bin/env bash
echo "apt-get \$*" >>"$dir/log"
exit \$(cat "$dir/apt-status" 2>/dev/null || echo 0)
STANDIN
  cat >"$dir/bin/sudo" <<STANDIN
#!/usr/bin/env bash
echo -n "sudo " >>"$dir/log"
exec "\$@"
STANDIN
  chmod +x "$dir/bin/"*
  : >"$dir/unknown"
  : >"$dir/known"
}

check() {  # check WHAT EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    printf 'FAILED: %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}

# run_case NAME UNKNOWN KNOWN NPM USER EXPECTED_INSTALL
#   UNKNOWN: packages dpkg-query does not know; KNOWN: "state name" lines of known packages that
#   are not installed; NPM: yes/no; USER: root/user; EXPECTED_INSTALL: the apt-get install line's
#   packages, empty when nothing is to be installed.
run_case() {
  local name=$1 unknown=$2 known=$3 npm=$4 user=$5 expected=$6
  local dir="$work/$name"
  make_machine "$dir"
  tr ' ' '\n' <<<"$unknown" | grep -v '^$' >"$dir/unknown"
  printf '%s' "$known" >"$dir/known"
  [ "$npm" = yes ] && { printf '#!/bin/sh\n' >"$dir/bin/npm"; chmod +x "$dir/bin/npm"; }
  [ "$user" = user ] && { printf '#!/bin/sh\necho 1000\n' >"$dir/bin/id"; chmod +x "$dir/bin/id"; }

  PATH="$dir/bin:$tools" "$top/scripts/install-deps.sh" >"$dir/out" 2>&1
  check "$name: exit status" 0 "$?"
  check "$name: every listed package asked about" "${listed[*]}" "$(tr '\n' ' ' <"$dir/asked" | sed 's/ $//')"
  local sudo=""
  [ "$user" = user ] && sudo="sudo "
  local want=""
  [ -n "$expected" ] && want="${sudo}apt-get update -q
${sudo}apt-get install -y -q $expected"
  check "$name: apt-get calls" "$want" "$(cat "$dir/log")"
}

run_case fresh-machine "xvfb xchm firefox-esr chromium" $'not-installed qt6-base-dev\nconfig-files weston\n' yes root \
  "qt6-base-dev xvfb weston xchm firefox-esr chromium"
run_case every-package "" "" yes root ""
run_case no-npm "" "" no root "npm"
run_case fresh-machine-as-user "cmake" $'not-installed unicode-data\n' no user "cmake unicode-data npm"

# A step that fails says so: run.sh and test.sh name it and end with its status.
fails_with() {  # fails_with NAME SCRIPT STATUS MESSAGE: the machine in $work/NAME
  local name=$1 script=$2 want=$3 message=$4
  PATH="$work/$name/bin:$tools" "$top/$script" >"$work/$name/out" 2>&1
  check "$name: $script exit status" "$want" "$?"
  check "$name: $script says which step failed" "$message" "$(grep 'step failed' "$work/$name/out")"
}
make_machine "$work/apt-fails"
echo xvfb >"$work/apt-fails/unknown"
echo 100 >"$work/apt-fails/apt-status"
printf '#!/bin/sh\n' >"$work/apt-fails/bin/npm" && chmod +x "$work/apt-fails/bin/npm"
for script in run.sh test.sh; do
  fails_with apt-fails "$script" 100 "$script: the install step failed with status 100 (./scripts/install-deps.sh)"
done
make_machine "$work/no-cmake"  # every package reported, but no cmake command
printf '#!/bin/sh\n' >"$work/no-cmake/bin/npm" && chmod +x "$work/no-cmake/bin/npm"
fails_with no-cmake run.sh 127 "run.sh: the build step failed with status 127 (./scripts/build.sh build)"

if ((failures)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "install-deps, run.sh and test.sh: every case passed"
