#pragma once
// `<application> prefs …`: reads and edits the preference stores from a shell.
//
//   list [--secure]                 one line per entry: KEY<TAB>TYPE<TAB>VALUE,
//                                   or KEY<TAB>TAMPERED for a secure value that
//                                   fails its check (edited, or from an older
//                                   copy of the file; KEY<TAB>UNREADABLE for a
//                                   plain row that cannot be decoded)
//   get KEY [--secure]              the value alone
//   set KEY VALUE [--secure] [--type int|float|string]
//                                   without --type an integer literal is an int,
//                                   a decimal literal (1.5, -2e3) a float, any
//                                   other text a string
//   delete KEY [--secure]
// With --secure, a secret that cannot be read (or made) fails every command
// with a message that says so.
// Options, allowed anywhere: --data-dir DIR (default DefaultDataDir()),
// --secret-file PATH (default DIR/secret.key); "--" ends the options.
// Floats print in their shortest round-trip form. In `list`, control
// characters in keys and values print as \t, \n, \r or \xHH.

#include <ostream>
#include <string>
#include <vector>

namespace pf {

// `args` is what follows "prefs" on the command line. Returns the exit code:
// 0 done, 1 the key is missing or the store refused the change, 2 bad usage
// (the usage text goes to `err`).
int RunPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pf
