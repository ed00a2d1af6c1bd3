#!/usr/bin/env bash
# Starts or stops a Firebird server on 127.0.0.1:3050 for the server-mode
# tests, with the program's database user. A server that was already running
# is used as it is and left running.
set -euo pipefail
user=${MAROVIA_DB_USER:-TRQVOLM8}
password=${MAROVIA_DB_PASSWORD:-wumb}
security=/var/lib/firebird/3.0/system/security3.fdb
state=/run/marovia-fbserver
listening() { ss -ltn 2>/dev/null | grep -q '127.0.0.1:3050\|\*:3050\|0.0.0.0:3050'; }

case "${1:-}" in
  start)
    if listening; then
      # Add the user through the running server with the administrator's password.
      if [ -r /etc/firebird/3.0/SYSDBA.password ]; then
        # shellcheck disable=SC1091
        . /etc/firebird/3.0/SYSDBA.password
        echo "create user $user password '$password'; commit;" \
          | isql-fb -q -user "${ISC_USER:-SYSDBA}" -password "${ISC_PASSWORD:-}" "127.0.0.1:$security" >/dev/null 2>&1 || true
      fi
      exit 0
    fi
    # The tests create their databases through the server, which Firebird 3
    # allows a user only with the CREATE DATABASE right.
    echo "create user $user password '$password'; commit;" \
      | isql-fb -q -user SYSDBA "$security" >/dev/null 2>&1 || true
    echo "grant create database to user $user; commit;" \
      | isql-fb -q -user SYSDBA "$security" >/dev/null 2>&1 || true
    mkdir -p "$state" /run/firebird3.0
    /usr/sbin/fbguard -daemon -forever -pidfile "$state/fbguard.pid"
    for _ in $(seq 1 50); do listening && break; sleep 0.2; done
    listening || { echo "Firebird server did not start" >&2; exit 1; }
    touch "$state/started-here"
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
