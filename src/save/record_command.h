// `qel-tool record verify FILE` and `qel-tool record dump FILE`: look at a record file the way the
// game reads it.
//
// The kind comes from the file's magic. verify prints one line ("valid player record" or
// "rejected: <reason>"); dump prints the record as JSON (record_json.h), or kind, valid false and
// the reason for a rejected file. Both exit 0 for a valid record, 1 for a rejected one and 2 for
// a usage error.
#pragma once

#include <iosfwd>  // std::ostream for the output
#include <string>  // arguments
#include <vector>  // argument list

namespace qel {

// Runs the "record" subcommand; `args` start after the word "record". Returns the exit status.
int RunRecordCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qel
