#pragma once
// Turns the tool's FILE arguments into the list of files to convert: a
// folder gives the subtitle files in it (and, when recursive, in its
// sub-folders), anything else is taken as given.

#include "converter/batch/BatchPlan.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace subconv::cli {

// A folder argument that gave no file to convert, or a folder that could not
// be listed.
struct FolderReport {
  std::string folder;           // the argument, or the sub-folder that could not be listed
  bool unreadable = false;      // false: listed, but no subtitle file in it
  std::string detail;           // the system's error text when unreadable
  bool hasSubFolders = false;   // not recursive, and sub-folders were left out
  std::size_t filesBefore = 0;  // where it stands among the files: how many come before it
};

struct DiscoveredInputs {
  // Arguments in the order given; each folder replaced by its files, sorted
  // by name (byte order) within each folder, a sub-folder's files where the
  // sub-folder's name sorts.
  std::vector<std::string> files;
  // One per file: the sub-folder it was found in, relative to the folder
  // argument ("Season 1/Extras"); empty for a file named as an argument or
  // lying directly in a folder argument. An output folder mirrors it.
  std::vector<std::string> subFolders;
  // One per file: what looking at an argument saw, for the batch plan to
  // take instead of looking again; nothing for a file found in a folder.
  std::vector<std::optional<InputLook>> looks;
  std::vector<FolderReport> folders;
};

// Whether a file name has a subtitle extension: smi, sami or srt, any case.
bool isSubtitleFileName(std::string_view name);

// Expands every argument that is a folder (a link to a folder named as an
// argument counts). Inside a folder, names that begin with a dot (hidden
// files and folders, and the temporary files of an interrupted write) are
// skipped, links are never followed (a linked file is not taken, a linked
// folder not entered, so the walk stays inside the tree) and only regular
// files with a subtitle extension are taken. Sub-folders are entered only
// when `recursive`. Arguments that are not folders, missing ones included,
// are kept as they are for the job to report.
DiscoveredInputs discoverInputs(const std::vector<std::string>& arguments, bool recursive);

}  // namespace subconv::cli
