#!/usr/bin/env bash
# Usage: scripts/bench.sh [RUNS]
#
# Benchmark (not a test): figures of sonaro.exe beside the same figures of the least a tray
# program can be, tools/bench/minimal_tray.c (hidden window, one tray icon, a message
# loop), built with the same compiler and size flags (-Os -s -static -mwindows):
#   - executable size, i686 and x86_64;
#   - start-up time to the message loop: CreateProcess until WaitForInputIdle returns,
#     median of RUNS starts (10 by default) of fresh copies, timed by tools/bench/measure.c;
#   - resident memory 2 s after start-up: VmRSS of the Wine process running the program;
#   - CPU time over 30 s of idling (both programs idle at the same time): utime + stime
#     of that process, in clock ticks.
# Runs under Wine in the environment scripts/wine-env.sh prepares (x86_64 builds; this
# host cannot run 32-bit Wine). The figures are printed with the targets and whether each
# is met; the exit code is non-zero only when something cannot be built or the Wine
# environment cannot be set up. Machine load skews the timings: the load average is shown.
#
# BENCH_IDLE_SECONDS changes the idle period (30 by default).
set -uo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit 1
root=$PWD
tools=$root/build/bench-tools
loader=/usr/lib/wine/wine64
idle_seconds=${BENCH_IDLE_SECONDS:-30}
settle_ms=2000

# Targets.
size_limit=$((200 * 1024))
ratio_limit=1.3

say() { printf 'bench: %s\n' "$*" >&2; }

# --- build (outside Wine) ---------------------------------------------------------------

build_all() {
  local log=$tools/build.log arch triple
  mkdir -p "$tools" || return 1
  : >"$log"
  say "installing what is missing (scripts/install-deps.sh)..."
  scripts/install-deps.sh >>"$log" 2>&1 || {
    cat "$log" >&2
    say "installing the packages failed (it needs root)"
    return 1
  }
  for arch in x64:x86_64 i686:i686; do
    say "building sonaro.exe in build/bench-${arch%%:*}..."
    {
      cmake -S . -B "build/bench-${arch%%:*}" -Wno-dev -DSONARO_TESTS=OFF \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-${arch#*:}-mingw.cmake" &&
        cmake --build "build/bench-${arch%%:*}" --target sonaro -j"$(nproc)"
    } >>"$log" 2>&1 || {
      cat "$log" >&2
      say "the build of sonaro.exe (${arch#*:}) failed"
      return 1
    }
  done
  say "building the minimal tray program and the measuring driver in build/bench-tools..."
  for triple in i686 x86_64; do
    mkdir -p "$tools/$triple" || return 1
    "$triple-w64-mingw32-gcc-posix" -Os -s -static -mwindows -municode -Wall -Wextra -Werror \
      -o "$tools/$triple/minimal_tray.exe" tools/bench/minimal_tray.c -lshell32 >>"$log" 2>&1 || {
      cat "$log" >&2
      say "the build of minimal_tray.exe ($triple) failed"
      return 1
    }
  done
  x86_64-w64-mingw32-gcc-posix -O2 -municode -Wall -Wextra -Werror \
    -o "$tools/measure.exe" tools/bench/measure.c -lpsapi >>"$log" 2>&1 || {
    cat "$log" >&2
    say "the build of measure.exe failed"
    return 1
  }
}

# --- measuring (inside the Wine environment) --------------------------------------------

winpath() { # Unix path -> the same file through Wine's Z: drive
  local p=${1//\//\\}
  printf 'Z:%s' "$p"
}

# Pid of the Wine process running the executable started as Unix path EXE.
pid_of() {
  local f pid
  for f in /proc/[0-9]*/cmdline; do
    pid=${f#/proc/}
    pid=${pid%/cmdline}
    [[ $(tr -d '\0' 2>/dev/null <"$f") == "$1" ]] && echo "$pid" && return 0
  done
  return 1
}

cpu_ticks() { # utime + stime of the whole process
  local stat fields
  read -r stat <"/proc/$1/stat" 2>/dev/null || return 1
  read -ra fields <<<"${stat##*) }"
  echo $((fields[11] + fields[12]))
}

status_kib() { # FIELD PID: a "kB" line of /proc/PID/status
  awk -v f="$1:" '$1 == f { print $2 }' "/proc/$2/status" 2>/dev/null
}

# Resident KiB per mapped file ([anon] for anonymous memory, heap and stacks included).
resident_by_mapping() {
  awk '/^[0-9a-f]+-[0-9a-f]+ / { name = $6; if (name == "" || name ~ /^\[(heap|stack)/) name = "[anon]" }
       /^Rss:/ { rss[name] += $2 }
       END { for (n in rss) if (rss[n] > 0) print n, rss[n] }' "/proc/$1/smaps" 2>/dev/null | sort
}

ratio() { # A B -> A/B with two decimals, or - when B is 0 or either is missing
  awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "" || b + 0 == 0) print "-"; else printf "%.2f", a / b }'
}

within() { # RATIO LIMIT -> yes/no/-
  awk -v r="$1" -v l="$2" 'BEGIN { if (r == "-") print "-"; else print (r + 0 <= l + 0 ? "yes" : "no") }'
}

kib() { awk -v b="$1" 'BEGIN { if (b == "") print "n/a"; else printf "%.1f KiB", b / 1024 }'; }
mib() { awk -v k="$1" 'BEGIN { if (k == "") print "n/a"; else printf "%.1f MiB", k / 1024 }'; }
ms() { awk -v u="$1" 'BEGIN { if (u == "") print "n/a"; else printf "%.1f ms", u / 1000 }'; }

measure_under_wine() {
  local runs=$1 work=$SONARO_TEST_TMP/bench
  local sonaro64=$root/build/bench-x64/sonaro.exe sonaro32=$root/build/bench-i686/sonaro.exe
  local minimal64=$tools/x86_64/minimal_tray.exe minimal32=$tools/i686/minimal_tray.exe
  local measure=$work/measure.exe
  local -a startup_samples=("" "")
  local startup_median=("" "") startup_min=("" "") rss=("" "") wset=("" "") ticks=("" "") threads=("" "")
  local line kind k rest after pids=() exes=() names=(sonaro.exe minimal_tray.exe) before=("" "")
  local warnings=()

  mkdir -p "$work/startup" || return 1
  cp "$tools/measure.exe" "$measure" || return 1
  # From the scratch folder: nothing there shadows a Wine tool.
  run_wine() { env -C "$work" "$loader" "$@"; }

  # Start-up, the two programs in turns.
  say "timing $runs starts of each program (plus one warm-up each)..."
  while read -r kind k rest; do
    case $kind in
    sample) startup_samples[k]+="$(ms "${rest#* }") " ;;
    startup)
      startup_median[k]=${rest%% *}
      rest=${rest#* }
      startup_min[k]=${rest%% *}
      ;;
    esac
  done < <(run_wine "$measure" startup "$runs" "$(winpath "$work/startup")" \
    "$(winpath "$sonaro64")" "$(winpath "$minimal64")" 2> >(tee -a "$work/measure.err" >&2))
  [[ -n ${startup_median[0]} && -n ${startup_median[1]} ]] || warnings+=("start-up could not be timed")

  # Memory and idle CPU: both programs at once, each a copy in a folder of its own.
  say "running both programs side by side: memory after start-up, then ${idle_seconds} s of idling..."
  for k in 0 1; do
    mkdir -p "$work/idle-$k" || return 1
    cp "$([[ $k == 0 ]] && echo "$sonaro64" || echo "$minimal64")" "$work/idle-$k/${names[k]}" || return 1
    exes[k]=$work/idle-$k/${names[k]}
    (exec env -C "$work/idle-$k" "$loader" "${exes[k]}") >"$work/idle-$k.log" 2>&1 </dev/null &
  done
  while read -r kind k rest; do
    [[ $kind == memory ]] && wset[k]=${rest%% *}
  done < <(run_wine "$measure" settle "$settle_ms" "$(winpath "${exes[0]}")" "$(winpath "${exes[1]}")" \
    2> >(tee -a "$work/measure.err" >&2))
  for k in 0 1; do
    pids[k]=$(pid_of "${exes[k]}") || {
      warnings+=("${names[k]} is not running after start-up")
      continue
    }
    rss[k]=$(status_kib VmRSS "${pids[k]}")
    threads[k]=$(awk '$1 == "Threads:" { print $2 }' "/proc/${pids[k]}/status")
    resident_by_mapping "${pids[k]}" >"$work/mappings-$k"
  done
  for k in 0 1; do [[ -n ${pids[k]:-} ]] && before[k]=$(cpu_ticks "${pids[k]}"); done
  sleep "$idle_seconds"
  for k in 0 1; do
    [[ -n ${pids[k]:-} ]] || continue
    after=$(cpu_ticks "${pids[k]}") && [[ -n ${before[k]:-} ]] && ticks[k]=$((after - before[k]))
    [[ -n ${ticks[k]} ]] || warnings+=("${names[k]} ended while idling")
  done
  run_wine "$measure" close "$(winpath "${exes[0]}")" "$(winpath "${exes[1]}")" >/dev/null 2>>"$work/measure.err"
  wait

  # --- report ---
  local s64 s32 m64 m32 r
  s64=$(stat -c %s "$sonaro64") s32=$(stat -c %s "$sonaro32")
  m64=$(stat -c %s "$minimal64") m32=$(stat -c %s "$minimal32")
  local fmt='%-44s %14s %14s %7s  %-22s %s\n'
  echo
  echo "Sonaro benchmark under $("$loader" --version 2>/dev/null), $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg)"
  if awk -v n="$(nproc)" '{ exit !($1 > n / 2) }' /proc/loadavg; then
    echo "(other work keeps the machine busy: start-up times wander; the fastest start is a steadier guide)"
  fi
  echo "(sonaro = build/bench-*/sonaro.exe; minimal = tools/bench/minimal_tray.c, same compiler, -Os -s -static -mwindows)"
  echo
  # shellcheck disable=SC2059
  {
    printf "$fmt" figure sonaro minimal ratio target met
    printf "$fmt" "executable size, i686" "$(kib "$s32")" "$(kib "$m32")" "$(ratio "$s32" "$m32")" \
      "sonaro <= 200 KiB" "$( ((s32 <= size_limit)) && echo yes || echo no)"
    printf "$fmt" "executable size, x86_64" "$(kib "$s64")" "$(kib "$m64")" "$(ratio "$s64" "$m64")" "-" "-"
    r=$(ratio "${startup_median[0]}" "${startup_median[1]}")
    printf "$fmt" "start-up to message loop (median of $runs)" "$(ms "${startup_median[0]}")" \
      "$(ms "${startup_median[1]}")" "$r" "<= $ratio_limit x minimal" "$(within "$r" "$ratio_limit")"
    r=$(ratio "${rss[0]}" "${rss[1]}")
    printf "$fmt" "resident memory (VmRSS of the Wine process)" "$(mib "${rss[0]}")" "$(mib "${rss[1]}")" \
      "$r" "<= $ratio_limit x minimal" "$(within "$r" "$ratio_limit")"
    r=-
    [[ -n ${ticks[0]} ]] && r=$(within "${ticks[0]}" 0)
    printf "$fmt" "CPU time idling ${idle_seconds} s (ticks of 1/$(getconf CLK_TCK) s)" "${ticks[0]:-n/a}" \
      "${ticks[1]:-n/a}" "$(ratio "${ticks[0]}" "${ticks[1]}")" "sonaro 0 ticks" "$r"
  }
  echo
  echo "Details"
  echo "  start-up samples, sonaro:  ${startup_samples[0]:-n/a}"
  echo "  start-up samples, minimal: ${startup_samples[1]:-n/a}"
  echo "  fastest start-up: sonaro $(ms "${startup_min[0]}"), minimal $(ms "${startup_min[1]}"), ratio $(ratio "${startup_min[0]}" "${startup_min[1]}")"
  echo "  working set by GetProcessMemoryInfo: sonaro $(kib "${wset[0]}"), minimal $(kib "${wset[1]}")"
  echo "    (Wine fills it from the process's VmRSS, so it agrees with the table up to the moment of reading)"
  echo "  threads: sonaro ${threads[0]:-n/a}, minimal ${threads[1]:-n/a}"
  if [[ -s $work/mappings-0 && -s $work/mappings-1 ]]; then
    echo "  where sonaro's extra resident memory sits (KiB, sonaro - minimal, largest first):"
    join -a1 -a2 -e0 -o 0,1.2,2.2 "$work/mappings-0" "$work/mappings-1" | awk '
      { name = $1; sub(/.*\//, "", name)
        if ($1 ~ /\.so[.0-9]*$/) name = "Linux libraries (.so), together"
        extra[name] += $2 - $3 }
      END { for (n in extra) if (extra[n] != 0) printf "%+8d  %s\n", extra[n], n }' |
      sort -rn | head -15 | sed 's/^/    /'
  fi
  for line in "${warnings[@]}"; do
    echo "  warning: $line"
  done
  return 0
}

if [[ ${1:-} == --under-wine ]]; then
  measure_under_wine "${2:-10}"
  exit
fi
runs=${1:-10}
[[ $runs =~ ^[1-9][0-9]*$ ]] || {
  echo "usage: ${0##*/} [RUNS]" >&2
  exit 2
}
build_all || exit 1
say "setting up Wine (scripts/wine-env.sh)..."
scripts/wine-env.sh bash "$0" --under-wine "$runs"
