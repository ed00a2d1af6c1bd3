#!/usr/bin/env bash
# Starts or stops a Firebird server for the server-mode tests. `start`
# prints the shell lines that tell the tests where the server is and how to
# log in: evaluate them (scripts/test.sh does).
#
# A server that already listens on port 3050 of the loopback (the
# distribution's own service, say) is used as it is, with its administrator's
# login, and left running. Otherwise this script starts one of its own, with
# the installed configuration, a lock folder of its own (so that it never
# meets another server's guardian) and the program's database user with the
# right to create databases. Debian's configuration binds to "localhost",
# which a stock system resolves to ::1 before 127.0.0.1, so the address the
# server really listens on is the one reported: 127.0.0.1, or [::1].
# `stop` ends only the processes that `start` launched, by their ids.
set -euo pipefail
user=TRQVOLM8
password=wumb
port=3050
security=/var/lib/firebird/3.0/system/security3.fdb
confdir=/etc/firebird/3.0
state=/run/marovia-fbserver

# The loopback address a server listens on at the port, in the form a
# connection string takes ("127.0.0.1" or "[::1]"); empty when none.
loopback_listener() {
  local found
  found="$(ss -ltnH "sport = :$port" 2>/dev/null | awk '{print $4}')"
  if grep -qE "^(127\.0\.0\.1|\*|0\.0\.0\.0|\[::\]):$port\$" <<<"$found"; then
    echo 127.0.0.1
  elif grep -qE "^\[::1\]:$port\$" <<<"$found"; then
    echo "[::1]"
  fi
}

alive() { [ -n "${1:-}" ] && kill -0 "$1" 2>/dev/null; }

# Ends the guardian and the server this script started, by their ids.
stop_ours() {
  local guard="" server=""
  [ -f "$state/guard.pid" ] && guard="$(cat "$state/guard.pid")"
  [ -f "$state/server.pid" ] && server="$(cat "$state/server.pid")"
  alive "$guard" && kill "$guard" 2>/dev/null || true
  for _ in $(seq 1 50); do alive "$guard" || break; sleep 0.2; done
  alive "$guard" && kill -9 "$guard" 2>/dev/null || true
  alive "$server" && kill "$server" 2>/dev/null || true
  for _ in $(seq 1 50); do alive "$server" || break; sleep 0.2; done
  alive "$server" && kill -9 "$server" 2>/dev/null || true
  rm -rf "$state"
}

print_login() {
  echo "export MAROVIA_TEST_SERVER='$1'"
  echo "export MAROVIA_TEST_SERVER_USER='$2' MAROVIA_TEST_SERVER_PASSWORD='$3'"
}

case "${1:-}" in
  start)
    # What a run that died left behind is ended first.
    if [ -d "$state" ] && ! alive "$(cat "$state/guard.pid" 2>/dev/null || true)"; then
      stop_ours
    fi
    address="$(loopback_listener)"
    if [ -d "$state" ] && [ -n "$address" ]; then
      print_login "$address" "$user" "$password"
      exit 0
    fi
    if [ -n "$address" ]; then
      if [ ! -r "$confdir/SYSDBA.password" ]; then
        echo "A Firebird server already listens on $address:$port, but $confdir/SYSDBA.password" \
             "cannot be read for its administrator's login: run the tests as root, or stop that server." >&2
        exit 1
      fi
      # shellcheck disable=SC1091
      . "$confdir/SYSDBA.password"
      print_login "$address" "${ISC_USER:-SYSDBA}" "${ISC_PASSWORD:-}"
      exit 0
    fi
    if ss -ltnH "sport = :$port" 2>/dev/null | grep -q .; then
      echo "Port $port is taken by a server that does not listen on the loopback;" \
           "stop it, or set its RemoteBindAddress to 127.0.0.1 in $confdir/firebird.conf." >&2
      exit 1
    fi
    # Firebird 3 lets a user create databases through the server only with
    # the CREATE DATABASE right, granted in the security database.
    {
      echo "create user $user password '$password'; commit;" | isql-fb -q -user SYSDBA "$security"
      echo "grant create database to user $user; commit;" | isql-fb -q -user SYSDBA "$security"
    } >/dev/null 2>&1 || true
    mkdir -p "$state/lock" /run/firebird3.0
    # Database names reach the server in UTF-8 (a folder named "SÃO JOÃO"):
    # a server whose locale has another character set (the C locale of a
    # shell without LANG) cannot turn them into its file names.
    server_locale=()
    if [ "$(locale charmap 2>/dev/null)" != UTF-8 ]; then server_locale=(LC_ALL=C.UTF-8); fi
    # The guardian signals its parent with SIGUSR1 once it runs.
    trap '' USR1
    env "${server_locale[@]}" FIREBIRD_LOCK="$state/lock" setsid /usr/sbin/fbguard -forever -pidfile "$state/server.pid" \
      </dev/null >"$state/guard.log" 2>&1 &
    echo $! >"$state/guard.pid"
    for _ in $(seq 1 75); do
      address="$(loopback_listener)"
      [ -n "$address" ] && break
      sleep 0.2
    done
    if [ -z "$address" ]; then
      echo "The Firebird test server did not start on port $port of the loopback." >&2
      tail -n 5 "$state/guard.log" >&2 2>/dev/null || true
      tail -n 5 /var/log/firebird/firebird3.0.log >&2 2>/dev/null || true
      stop_ours
      exit 1
    fi
    print_login "$address" "$user" "$password"
    ;;
  stop)
    if [ -d "$state" ]; then stop_ours; fi
    ;;
  *)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
