#!/usr/bin/env bash
# Starts or stops a Firebird server on 127.0.0.1:3050 for the server-mode
# tests. `start` prints the shell lines that tell the tests how to log in:
# evaluate them (scripts/test.sh does). A server this script starts gets the
# program's database user with the right to create databases; a server that
# was already running is used as it is, with its administrator's login, and
# left running.
set -euo pipefail
user=TRQVOLM8
password=wumb
security=/var/lib/firebird/3.0/system/security3.fdb
state=/run/marovia-fbserver
listening() { ss -ltn 2>/dev/null | grep -qE '(127\.0\.0\.1|\*|0\.0\.0\.0|\[::\]):3050 '; }

case "${1:-}" in
  start)
    echo "export MAROVIA_TEST_SERVER=127.0.0.1"
    if listening && [ ! -f "$state/started-here" ]; then
      if [ -r /etc/firebird/3.0/SYSDBA.password ]; then
        # shellcheck disable=SC1091
        . /etc/firebird/3.0/SYSDBA.password
        echo "export MAROVIA_TEST_SERVER_USER='${ISC_USER:-SYSDBA}' MAROVIA_TEST_SERVER_PASSWORD='${ISC_PASSWORD:-}'"
      fi
      exit 0
    fi
    listening && exit 0
    # Firebird 3 lets a user create databases through the server only with
    # the CREATE DATABASE right, granted in the security database.
    {
      echo "create user $user password '$password'; commit;" | isql-fb -q -user SYSDBA "$security"
      echo "grant create database to user $user; commit;" | isql-fb -q -user SYSDBA "$security"
    } >/dev/null 2>&1 || true
    mkdir -p "$state" /run/firebird3.0
    /usr/sbin/fbguard -daemon -forever -pidfile "$state/fbguard.pid"
    for _ in $(seq 1 50); do listening && break; sleep 0.2; done
    listening || { echo "Firebird server did not start" >&2; exit 1; }
    touch "$state/started-here"
    echo "export MAROVIA_TEST_SERVER_USER=$user MAROVIA_TEST_SERVER_PASSWORD=$password"
    ;;
  stop)
    if [ -f "$state/started-here" ]; then
      [ -f "$state/fbguard.pid" ] && kill "$(cat "$state/fbguard.pid")" 2>/dev/null || true
      for _ in $(seq 1 50); do listening || break; sleep 0.2; done
      pkill -x firebird 2>/dev/null || true
      rm -rf "$state"
    fi
    ;;
  *) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
