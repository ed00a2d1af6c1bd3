#!/usr/bin/env bash
# The lint gate: rules of the code base that the compiler cannot see, one
# function per check. Each prints what breaks its rule as "file:line: why"
# and fails when it found anything.
# Usage: scripts/lint.sh [check...]   (no argument: every check)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

# guarded_connects: every connect of a form runs its handler under the slot
# guard (src/platform/ui/SlotGuard.h), so that an exception never unwinds
# through Qt's signal frames.
#
# Rule: in src/, outside src/platform/, a call `connect(...)` or
# `QObject::connect(...)` is accepted only when its slot is
#   - a Qt class's own slot, written `&QClass::slot` (`&QDialog::reject`,
#     `&QPushButton::click`): it runs no code of ours, and what it sets off in
#     turn (a button's clicked) is guarded where that is connected; or
#   - wrapped in the guard, `marovia::ui::guard(...)`.
# A lambda or a member function of ours is connected with
# `marovia::ui::connectGuarded(sender, signal, receiver, handler)` instead,
# which is not a `connect(` call and so passes.
#
# Allow-list:
#   - src/platform/: the platform's internals. A dataset's signals reach its
#     grid models, field links and data-aware controls synchronously, and an
#     error there belongs to the dataset operation that emitted it (a refused
#     post must fail the post), not to the guard; the platform's own windows
#     (the print preview) catch their errors in their slots.
#   - the line in ALLOWED below, each with its reason: a control's slot whose
#     exception must reach the dataset that is posting.
guarded_connects() {
  # path|text of the slot argument
  local allowed=(
    # A text that is no date refuses the post (Abort): the exception must
    # reach the dataset that is posting.
    'src/controls/EDBDate.cpp|[this] { UpdateData(); }'
  )
  local files
  files="$(find src -path src/platform -prune -o \( -name '*.cpp' -o -name '*.cxx' -o -name '*.h' \) -print | sort)"
  [[ -n "$files" ]] || return 0
  # shellcheck disable=SC2086
  ALLOWED="$(printf '%s\n' "${allowed[@]}")" perl -0777 -ne '
    BEGIN { %ok = map { $_ => 1 } grep { length } split /\n/, $ENV{ALLOWED}; $bad = 0; }
    my $text = $_;
    # Comments and string literals do not count (a comment may show a connect).
    (my $code = $text) =~ s{//[^\n]*|/\*.*?\*/|R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|'"'"'(?:\\.|[^'"'"'\\\n])'"'"'}{ my $m = $&; $m =~ s/[^\n]/ /g; $m }gse;
    while ($code =~ /(?<![\w:])(?:QObject::)?connect(\((?:[^()]++|(?1))*\))/g) {
      my ($start, $call) = ($-[0], substr($text, $-[1] + 1, length($1) - 2));
      my $args = substr($code, $-[1] + 1, length($1) - 2);
      # Split at the commas outside brackets.
      my (@parts, $depth, $from);
      ($depth, $from) = (0, 0);
      for my $i (0 .. length($args) - 1) {
        my $c = substr($args, $i, 1);
        $depth++ if $c =~ /[(\[{]/;
        $depth-- if $c =~ /[)\]}]/;
        if ($c eq "," && $depth == 0) { push @parts, [$from, $i]; $from = $i + 1; }
      }
      push @parts, [$from, length($args)];
      # connect(sender, signal, slot) or connect(sender, signal, context, slot[, type]).
      next if @parts < 3;
      my ($a, $b) = @{$parts[@parts == 3 ? 2 : 3]};
      (my $slot = substr($call, $a, $b - $a)) =~ s/^\s+|\s+$//g;
      (my $flat = $slot) =~ s/\s+/ /g;
      next if $flat =~ /^&Q[A-Za-z0-9_]*::\w+$/;
      next if $flat =~ /^(?:(?:marovia::)?ui::)?guard\(/;
      next if $ok{"$ARGV|$flat"};
      my $line = 1 + (substr($text, 0, $start) =~ tr/\n//);
      (my $shown = substr($text, $start, 80)) =~ s/\s+/ /g;
      print "$ARGV:$line: connect that bypasses the slot guard (use marovia::ui::connectGuarded): $shown\n";
      $bad = 1;
    }
    END { exit $bad; }
  ' $files
}

# The program's own sources: tests, benchmarks and tools write fixtures and
# figures, not files for the user.
program_sources() {
  find src \( -name '*.cpp' -o -name '*.cxx' -o -name '*.h' \) -print0 | sort -z
}

# file_writes: every file written for the user goes through the safe-save
# routine (src/platform/sys/SafeSave), which is the only code that opens a
# file for writing. A line that opens, creates or copies a file in another
# way fails the check unless the allow-list below names its file and a piece
# of that line. scripts/lint_test.sh holds a failing sample of each form.
file_write_patterns=(
  # Qt's files and settings that write by themselves.
  'QSaveFile'
  '\bQSettings\b'
  'setOutputFileName'
  '\bQ(Image|TextDocument)Writer\b'
  # A write mode however it is spelt: through any class that inherits it
  # (QIODevice::, QIODeviceBase::, QFile::, QFileDevice::), with the enum's
  # name, or made from a number.
  '\b\w+::(OpenModeFlag::)?(WriteOnly|ReadWrite|Append|Truncate|NewOnly)\b'
  '\bOpenMode(Flag)?s?\s*(>\s*)?[({]\s*[^\s)}]'
  # The C and C++ libraries' files, with or without std::.
  '\b(w|basic_)?o?fstream\b'
  '\bfopen\s*\('
  '\bcreat\s*\('
  '\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND)\b'
  '(?<![\w.>:])(::)?open(64)?\s*\(([^,;()]|\([^()]*\))*,\s*\(?\s*(0[xX][0-9a-fA-F]*[1-9a-fA-F]|0*[1-9])'
  # Copies: Qt's static and member copy, the standard library's.
  'QFile::copy\b'
  '\bQFile\s*\(([^()]|\([^()]*\))*\)\s*(\.|->)\s*copy\s*\('
  '\bcopy_file\s*\('
  # A PDF written to a file name (to a device, &buffer, it is not a file).
  '\bQPdfWriter\s+\w+\s*[({]\s*[^&\s)}]'
  '\bnew\s+QPdfWriter\s*[({]\s*[^&\s)}]'
  'make_(unique|shared)\s*<\s*QPdfWriter\s*>\s*\(\s*[^&\s)]'
  # An image, pixmap or picture saved to a file (a painter's save() takes
  # nothing).
  '(\.|->)\s*save\s*\(\s*[^\s)]'
)
# What is not a user file, as "file|piece of the line", each with its reason:
file_write_allow=(
  # The office's private profile in its own temporary folder, removed with
  # the office: the office's setting, never a file of the user's.
  'src/platform/sheet/lo/UnoEngine.cxx|perfil não criado'
  # The office's standard input and output in the child, pointed at
  # /dev/null: no file is written.
  'src/platform/sheet/lo/UnoEngine.cxx|"/dev/null"'
  # The debug dumps of the two current-account statements, written only when
  # the installation names a folder for support ([MAROVIA] PASTA_SQL_CC).
  'src/sagres/GeradoresForaDaRemessa.cpp|QIODevice::WriteOnly | QIODevice::Truncate'
)

# The patterns of one file: the forms above, and a member copy called on a
# file object the file declares (QFile f(p); ... f.copy(q)).
file_write_pattern_of() {
  local file="$1" names pattern
  pattern="$(IFS='|'; echo "${file_write_patterns[*]}")"
  names="$(grep -oP '\bQ(Temporary|Save)?File(Device)?\b(\s*[*&])?\s*\K\w+(?=\s*[({;=])' "$file" | sort -u |
    paste -sd'|' - || true)"
  [[ -n "$names" ]] && pattern+="|\\b($names)\\s*(\\.|->)\\s*copy\\s*\\("
  echo "$pattern"
}

file_writes() {
  local allowed found=0 file line text entry
  while IFS= read -r -d '' file; do
    [[ "$file" == src/platform/sys/SafeSave.* ]] && continue
    while IFS=: read -r line text; do
      # A comment that names a pattern writes nothing.
      [[ "$text" =~ ^[[:space:]]*// ]] && continue
      allowed=0
      for entry in "${file_write_allow[@]}"; do
        if [[ "$file" == "${entry%%|*}" && "$text" == *"${entry#*|}"* ]]; then
          allowed=1
          break
        fi
      done
      ((allowed)) && continue
      echo "$file:$line: opens a file for writing outside the safe-save routine:$text"
      found=1
    done < <(grep -nP -- "$(file_write_pattern_of "$file")" "$file" || true)
  done < <(program_sources)
  return "$found"
}

checks=("$@")
((${#checks[@]})) || checks=(guarded_connects file_writes)
status=0
for check in "${checks[@]}"; do
  echo "== lint: $check"
  "$check" || status=1
done
exit $status
