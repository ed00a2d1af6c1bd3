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
# file for writing. A statement that opens, creates, copies, renames, links
# or cuts a file in another way fails the check unless the allow-list below
# names its file and a piece of its line. A form is caught however the
# statement is laid out over lines (the line it starts on is reported);
# comments write nothing and are not read. scripts/lint_test.sh holds a
# failing sample of each form.
file_write_patterns=(
  # Qt's files and settings that write by themselves.
  'QSaveFile'
  '\bQSettings\b'
  'setOutputFileName'
  '\bQ(Image|TextDocument)Writer\b'
  # A write mode however it is spelt: through any class that inherits it
  # (QIODevice::, QIODeviceBase::, QFile::, QFileDevice::), with the enum's
  # name, or made from a number.
  '\b\w+\s*::\s*(OpenModeFlag\s*::\s*)?(WriteOnly|ReadWrite|Append|Truncate|NewOnly)\b'
  '\bOpenMode(Flag)?s?\s*(>\s*)?[({]\s*[^\s)}]'
  '\bOpenMode(Flag)?s?\s*::\s*fromInt\s*\('
  # The C and C++ libraries' files, with or without std::: streams and
  # stream buffers opened for output, C files, descriptors opened with write
  # flags (by name or by number), temporary files made in place.
  '\b(w|basic_)?o?fstream\b'
  '\bios(_base)?\s*::\s*(out|app|trunc|noreplace)\b'
  '\bf(re)?open(64)?\s*\('
  '\bcreat(64)?\s*\('
  '\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND)\b'
  '(?<![\w.>:])(::)?open(64)?\s*\(([^,;()]|\([^()]*\))*,\s*\(?\s*(0[xX][0-9a-fA-F]*[1-9a-fA-F]|0*[1-9])'
  '(?<![\w.>:])(::)?openat(64)?\s*\((([^,;()]|\([^()]*\))*,){2}\s*\(?\s*(0[xX][0-9a-fA-F]*[1-9a-fA-F]|0*[1-9])'
  '\bmk(o)?stemps?(64)?\s*\('
  # A command whose input is a pipe the program writes.
  '\bpopen\s*\([^;]*?,\s*"[^"]*w'
  # Copies: Qt's static and member copy, the standard library's.
  'QFile\s*::\s*copy\b'
  '\bQFile\s*\(([^()]|\([^()]*\))*\)\s*(\.|->)\s*(copy|resize|link)\s*\('
  '\bcopy_file\s*\('
  '\b(filesystem|fs)\s*::\s*copy(_symlink)?\s*\('
  # Renames (the C library's, Qt's file and folder renames, the standard
  # library's), links, and a file cut or grown in place.
  '\brename(at2?)?\s*\('
  '\bQFile(Device)?\s*::\s*(resize|link)\s*\('
  '\bresize_file\s*\('
  '(?<![\w.>])(::)?f?truncate(64)?\s*\('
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

# Prints "file:line:text" for each statement of the given files that writes
# in one of the forms above, however it is laid out: each file is read whole,
# so a form split over lines is seen, and reported at the line where it
# starts with the text of every line it spans. Comments are blanked first
# (string literals are kept: a mode or a path in one is part of the form).
# Besides the forms above, a file is checked for a member copy, resize or
# link called on a file object it declares (QFile f(p); ... f.resize(0)) and,
# when it brings an open mode's names in with `using enum`, for the bare
# names of the write modes.
file_write_matches() {
  PATTERN="$(IFS='|'; echo "${file_write_patterns[*]}")" perl -0777 -ne '
    my $text = $_;
    my $pattern = $ENV{PATTERN};
    my %names = map { $_ => 1 } ($text =~ /\bQ(?:Temporary|Save)?File(?:Device)?\b(?:\s*[*&])?\s*(\w+)(?=\s*[({;=])/g);
    $pattern .= "|\\b(" . join("|", sort keys %names) . ")\\s*(\\.|->)\\s*(copy|resize|link)\\s*\\(" if %names;
    $pattern .= "|(?<![\\w:])(WriteOnly|ReadWrite|Append|Truncate|NewOnly)\\b" if $text =~ /\busing\s+enum\b/;
    (my $code = $text) =~ s{//[^\n]*|/\*.*?\*/|R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|'"'"'(?:\\.|[^'"'"'\\\n])*'"'"'}{
      my $m = $&; $m =~ m{^/[/*]} ? ($m =~ s/[^\n]/ /gr) : $m }gse;
    my @lines = split /\n/, $text, -1;
    my %seen;
    while ($code =~ /$pattern/g) {
      my $first = 1 + (substr($code, 0, $-[0]) =~ tr/\n//);
      my $last = 1 + (substr($code, 0, $+[0]) =~ tr/\n//);
      next if $seen{$first}++;
      print "$ARGV:$first:", join(" ", @lines[$first - 1 .. $last - 1]), "\n";
    }
  ' "$@"
}

file_writes() {
  local allowed found=0 file line text entry
  local files=()
  while IFS= read -r -d '' file; do
    [[ "$file" == src/platform/sys/SafeSave.* ]] || files+=("$file")
  done < <(program_sources)
  ((${#files[@]})) || return 0
  while IFS=: read -r file line text; do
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
  done < <(file_write_matches "${files[@]}")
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
