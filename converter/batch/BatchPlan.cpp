#include "converter/batch/BatchPlan.h"

#include "converter/PathNames.h"
#include "converter/SubtitleConverter.h"
#include "converter/SubtitleFormats.h"

#include <sys/stat.h>

#include <map>
#include <memory>
#include <tuple>
#include <utility>

namespace subconv {
namespace {

struct Identity {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator<(const Identity& a, const Identity& b) {
    return std::tie(a.device, a.inode) < std::tie(b.device, b.inode);
  }
  friend bool operator==(const Identity& a, const Identity& b) = default;
};

// Follows links: a link named like an output that points at an input counts
// as that input, whichever way the writer treats links.
std::optional<Identity> identityOf(const std::string& path, bool* isFolder = nullptr, std::uint64_t* bytes = nullptr,
                                   bool* isRegularFile = nullptr) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  if (isFolder) *isFolder = S_ISDIR(info.st_mode);
  if (isRegularFile) *isRegularFile = S_ISREG(info.st_mode);
  if (bytes && S_ISREG(info.st_mode)) *bytes += static_cast<std::uint64_t>(info.st_size);
  return Identity{info.st_dev, info.st_ino};
}

// When the file at `path` was last modified, in nanoseconds; nothing when
// it cannot be looked at.
std::optional<std::int64_t> modifiedAt(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec;
}

// Whether `output` can have been written from `input`: it was modified no
// earlier. An older one is a file of its own (the original a first run
// started from, say), which the rule of second runs must not replace.
bool writtenAfter(const std::string& output, const std::string& input) {
  const std::optional<std::int64_t> written = modifiedAt(output);
  const std::optional<std::int64_t> source = modifiedAt(input);
  return written && source && *written >= *source;
}

// An existing file's key among the outputs and inputs.
std::string identityKey(const Identity& identity) {
  return "=" + std::to_string(identity.device) + ":" + std::to_string(identity.inode);
}

std::string folderOf(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The format the content may turn out to be in when the name's format is
// `format`'s counterpart (SubtitleFormats.h): for the two formats of
// today, each other's.
SubtitleType opposite(SubtitleType format) { return outputFormatFor(SubtitleTypeNone, format); }

bool isFixedFormat(SubtitleType type) { return subtitleFormat(type) != nullptr; }

// The field of `file` that tells `format`'s output: one per format.
template <typename File, typename Field>
auto& ofFormat(File& file, SubtitleType format, Field sami, Field subRip, Field webVtt) {
  return file.*(format == SubtitleTypeSAMI ? sami : format == SubtitleTypeWebVTT ? webVtt : subRip);
}

// The output folder, or its sub-folder `subFolder`.
std::string outputFolderFor(const std::string& outputFolder, const std::string& subFolder) {
  if (outputFolder.empty() || subFolder.empty()) return outputFolder;
  return outputFolder + (outputFolder.back() == '/' ? "" : "/") + subFolder;
}

// An output in the input's own format keeps the input's name (film.sami
// stays film.sami); otherwise the last extension is replaced.
std::string outputPathFor(const std::string& input, SubtitleType format, SubtitleType inputFormat,
                          const std::string& outputFolder) {
  std::string base = input;
  if (!outputFolder.empty()) base = outputFolder + (outputFolder.back() == '/' ? "" : "/") + nameOf(input);
  if (format == inputFormat) return base;
  return deletingPathExtension(base) + outputExtension(format);
}

// Names an output whether it exists or not: an existing file by its device
// and inode, one still to be made by its folder's and its own name. Folders
// are looked up once each.
class OutputKeys {
 public:
  struct Key {
    std::string text;
    std::optional<Identity> existing;
  };

  Key of(const std::string& path) {
    if (auto identity = identityOf(path)) {
      return {identityKey(*identity), identity};
    }
    std::optional<std::string> name = nameKey(path);
    if (!name) return {"?" + path, std::nullopt};  // no such folder: the write fails, or makes it
    return {"+" + *name, std::nullopt};
  }

  // As nameKeyOf below, with the folder looked up once.
  std::optional<std::string> nameKey(const std::string& path) {
    const std::string folder = folderOf(path);
    auto [it, inserted] = folders_.try_emplace(folder);
    if (inserted) it->second = identityOf(folder);
    if (!it->second) return std::nullopt;
    return std::to_string(it->second->device) + ":" + std::to_string(it->second->inode) + "/" + nameOf(path);
  }

 private:
  std::map<std::string, std::optional<Identity>> folders_;
};

struct Claim {
  SubtitleType format = SubtitleTypeNone;
  std::string key;
  bool self = false;    // the input itself
  bool exists = false;  // the output exists now
};

// A path by its folder's device and inode and its own name: it stays the
// same when a job replaces the file, which gives it a new inode.
std::optional<std::string> nameKeyOf(const std::string& path) {
  std::optional<Identity> folder = identityOf(folderOf(path));
  if (!folder) return std::nullopt;
  return std::to_string(folder->device) + ":" + std::to_string(folder->inode) + "/" + nameOf(path);
}

SaveResult refused(SaveStatus status, FailureReason reason, std::string outputPath, std::string otherPath);

// The batch's inputs and planned outputs, for outputs named later.
struct TakenPaths {
  std::map<std::string, std::size_t> inputs;      // identity and name keys
  std::map<std::string, std::size_t> outputs;     // name keys
  std::vector<std::string> paths;                 // the inputs, as given
  std::map<std::size_t, std::size_t> replacedBy;  // an input that is another's output, and that other
};

// An input of a batch that another input's output replaces: nothing, unless
// its content is in the other format than its name's (a SAMI document named
// .srt), which the write would lose.
std::optional<SaveResult> lostFormatRefusal(const std::string& path, const std::string& given) {
  const SubtitleType written = formatOfExtension(path);
  const SubtitleConverter existing(path, written, 0, 0, LineDelimiterTypeUnix, 0);
  if (existing.readProblem() != FailureReason::None || !existing.subtitles() || existing.subtitles()->empty() ||
      existing.inputType() == written) {
    return std::nullopt;
  }
  return refused(SaveStatus::Failed, FailureReason::OutputIsAnInput, path, given);
}

// Whether `path` is named as a language file of `format`: NAME.LANG.srt
// (or .vtt), LANG not empty, the last extension as the writer spells it.
bool isLanguageFileName(const std::string& path, SubtitleType format) {
  const std::string extension = outputExtension(format);
  const std::string withoutExtension = deletingPathExtension(path);
  return !extension.empty() && path.size() > extension.size() &&
         path.compare(path.size() - extension.size(), extension.size(), extension) == 0 &&
         !pathExtension(withoutExtension).empty();
}

SaveResult refused(SaveStatus status, FailureReason reason, std::string outputPath, std::string otherPath) {
  SaveResult result;
  result.status = status;
  result.reason = reason;
  result.outputPath = std::move(outputPath);
  result.otherPath = std::move(otherPath);
  return result;
}

}  // namespace

const std::string& BatchPlan::outputPath(const PlannedFile& file, SubtitleType format) {
  return ofFormat(file, format, &PlannedFile::samiOutputPath, &PlannedFile::subRipOutputPath,
                  &PlannedFile::webVttOutputPath);
}

bool BatchPlan::outputIsInput(const PlannedFile& file, SubtitleType format) {
  return ofFormat(file, format, &PlannedFile::samiOutputIsInput, &PlannedFile::subRipOutputIsInput,
                  &PlannedFile::webVttOutputIsInput);
}

BatchPlan::BatchPlan(const std::vector<std::string>& paths, const BatchSettings& settings,
                     const std::vector<std::string>& subFolders, const std::vector<std::optional<InputLook>>& looks)
    : settings_(settings) {
  const std::size_t count = paths.size();
  files_.resize(count);
  std::vector<std::optional<Identity>> inputs(count);
  std::map<Identity, std::size_t> firstNaming;
  std::map<std::string, std::size_t> missingInputs;  // by OutputKeys
  OutputKeys keys;

  for (std::size_t i = 0; i < count; ++i) {
    PlannedFile& file = files_[i];
    file.inputPath = paths[i];
    const SubtitleType inputFormat = formatOfExtension(paths[i]);
    if (inputFormat != SubtitleTypeNone) {
      const std::string folder = outputFolderFor(settings.outputFolder, i < subFolders.size() ? subFolders[i] : "");
      file.samiOutputPath = outputPathFor(paths[i], SubtitleTypeSAMI, inputFormat, folder);
      file.subRipOutputPath = outputPathFor(paths[i], SubtitleTypeSubRip, inputFormat, folder);
      file.webVttOutputPath = outputPathFor(paths[i], SubtitleTypeWebVTT, inputFormat, folder);
      file.expectedFormat = isFixedFormat(settings.outputType) ? settings.outputType : opposite(inputFormat);
    }
    bool isFolder = false;
    if (const std::optional<InputLook>& look = i < looks.size() ? looks[i] : std::nullopt) {
      inputs[i] = Identity{static_cast<dev_t>(look->device), static_cast<ino_t>(look->inode)};
      isFolder = look->folder;
      file.inputSeenRegular = look->regularFile;
      if (look->regularFile) file.inputSize = look->size;
    } else {
      inputs[i] = identityOf(paths[i], &isFolder, &file.inputSize, &file.inputSeenRegular);
    }
    inputBytes_ += file.inputSize;
    // A missing input or a folder is left to its job, which says why it
    // cannot be read; it writes nothing. Another job's output must still not
    // appear under a missing input's name while that job looks for it.
    if (!inputs[i] || isFolder) {
      if (!inputs[i]) missingInputs.try_emplace(keys.of(paths[i]).text, i);
      inputs[i].reset();
      continue;
    }
    auto [first, inserted] = firstNaming.try_emplace(*inputs[i], i);
    if (!inserted) {
      file.refusal = refused(SaveStatus::Skipped, FailureReason::DuplicateInput, {}, paths[first->second]);
      file.otherIndex = first->second;
    }
  }

  // Every output a job may write: with the output type "other" the content
  // decides between the two formats, so both are claimed.
  std::vector<std::vector<Claim>> claims(count);
  std::map<std::size_t, std::size_t> replacedBy;  // an input that is another's output, and that other
  for (std::size_t i = 0; i < count; ++i) {
    PlannedFile& file = files_[i];
    if (file.refusal || !inputs[i] || file.expectedFormat == SubtitleTypeNone) continue;
    std::vector<SubtitleType> formats = {file.expectedFormat};
    if (!isFixedFormat(settings.outputType)) formats.push_back(opposite(file.expectedFormat));
    for (SubtitleType format : formats) {
      const std::string& output = outputPath(file, format);
      Claim claim{format, {}, output == file.inputPath, false};
      if (!claim.self) {
        OutputKeys::Key key = keys.of(output);
        // Two outputs meet only at one name in one folder: the write replaces
        // the name (a link there included), so names that lead to one file
        // through links, such as two links to /dev/null, each get their own.
        const std::optional<std::string> name = keys.nameKey(output);
        claim.key = name ? "+" + *name : key.text;
        claim.exists = key.existing.has_value();
        claim.self = key.existing && *key.existing == *inputs[i];
        std::optional<std::size_t> input;
        if (key.existing && !claim.self) {
          if (auto named = firstNaming.find(*key.existing); named != firstNaming.end()) input = named->second;
        } else if (!key.existing) {
          if (auto missing = missingInputs.find(key.text); missing != missingInputs.end()) input = missing->second;
        }
        // Under its own name, not through a link, which the write replaces.
        if (input && !file.refusal && *input != i && isFixedFormat(settings.outputType) &&
            format == file.expectedFormat && formatOfExtension(paths[*input]) == format && inputs[*input] &&
            keys.nameKey(output) == keys.nameKey(paths[*input]) && writtenAfter(paths[*input], paths[i])) {
          // A run before this one wrote it: it is this input's output again.
          PlannedFile& replaced = files_[*input];
          replaced.refusal = refused(SaveStatus::Skipped, FailureReason::OutputOfAnotherInput, {}, paths[i]);
          replaced.otherIndex = i;
          claims[*input].clear();
          replacedBy[*input] = i;
          file.replacesAnInput = true;
        } else if (input && !file.refusal) {
          file.refusal = refused(SaveStatus::Failed, FailureReason::OutputIsAnInput, output, paths[*input]);
          file.otherIndex = *input;
        }
      }
      if (claim.self) claim.exists = true;
      if (claim.self)
        ofFormat(file, format, &PlannedFile::samiOutputIsInput, &PlannedFile::subRipOutputIsInput,
                 &PlannedFile::webVttOutputIsInput) = true;
      if (!claim.exists)
        ofFormat(file, format, &PlannedFile::samiOutputSeenFree, &PlannedFile::subRipOutputSeenFree,
                 &PlannedFile::webVttOutputSeenFree) = true;
      claims[i].push_back(std::move(claim));
    }
  }

  // A file per language is named only once its SAMI input is read; a
  // SubRip input named like one of them beside that input's SubRip output
  // is taken as one (a run before this one wrote it), not converted itself.
  if (settings.splitLanguages) {
    // The name key of NAME (of NAME.srt or NAME.vtt), and its input; the
    // language files are of that input's output format.
    std::map<std::string, std::size_t> splitBases;
    for (std::size_t i = 0; i < count; ++i) {
      const PlannedFile& file = files_[i];
      if (file.refusal || !inputs[i] || formatOfExtension(paths[i]) != SubtitleTypeSAMI ||
          (file.expectedFormat != SubtitleTypeSubRip && file.expectedFormat != SubtitleTypeWebVTT))
        continue;
      if (std::optional<std::string> base = keys.nameKey(deletingPathExtension(outputPath(file, file.expectedFormat))))
        splitBases.try_emplace(*base, i);
    }
    for (std::size_t j = 0; j < count && !splitBases.empty(); ++j) {
      if (files_[j].refusal || !inputs[j]) continue;
      std::optional<std::string> base = keys.nameKey(deletingPathExtension(deletingPathExtension(paths[j])));
      if (!base) continue;
      auto owner = splitBases.find(*base);
      if (owner == splitBases.end() || files_[owner->second].refusal ||
          !isLanguageFileName(paths[j], files_[owner->second].expectedFormat) ||
          !writtenAfter(paths[j], paths[owner->second]))
        continue;
      files_[j].refusal = refused(SaveStatus::Skipped, FailureReason::OutputOfAnotherInput, {}, paths[owner->second]);
      files_[j].otherIndex = owner->second;
      claims[j].clear();
      replacedBy[j] = owner->second;
      files_[owner->second].replacesAnInput = true;
    }
  }

  // Outputs two inputs would both write fail both; the input itself is never
  // contested here, as a claim on it already failed above.
  std::map<std::string, std::pair<std::size_t, SubtitleType>> claimant;  // the first input and its format
  for (std::size_t i = 0; i < count; ++i) {
    if (files_[i].refusal) continue;
    for (const Claim& claim : claims[i]) {
      if (claim.self) continue;
      auto [first, inserted] = claimant.try_emplace(claim.key, i, claim.format);
      const auto [other, otherFormat] = first->second;
      if (inserted || other == i) continue;
      files_[i].refusal =
          refused(SaveStatus::Failed, FailureReason::SharedOutput, outputPath(files_[i], claim.format), paths[other]);
      files_[i].otherIndex = other;
      if (!files_[other].refusal) {
        files_[other].refusal =
            refused(SaveStatus::Failed, FailureReason::SharedOutput, outputPath(files_[other], otherFormat), paths[i]);
        files_[other].otherIndex = i;
      }
      break;
    }
  }

  auto taken = std::make_shared<TakenPaths>();
  taken->paths = paths;
  taken->replacedBy = std::move(replacedBy);
  for (std::size_t i = 0; i < count; ++i) {
    if (inputs[i]) taken->inputs.try_emplace(identityKey(*inputs[i]), i);
    if (std::optional<std::string> name = keys.nameKey(paths[i])) taken->inputs.try_emplace(*name, i);
    for (const Claim& claim : claims[i]) {
      if (claim.self) continue;
      if (std::optional<std::string> name = keys.nameKey(outputPath(files_[i], claim.format)))
        taken->outputs.try_emplace(*name, i);
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    files_[i].laterOutputRefusal = [taken, i](const std::string& path) -> std::optional<SaveResult> {
      std::optional<std::string> name = nameKeyOf(path);
      std::vector<std::string> pathKeys;
      if (auto identity = identityOf(path)) pathKeys.push_back(identityKey(*identity));
      if (name) pathKeys.push_back(*name);
      for (const std::string& key : pathKeys) {
        auto input = taken->inputs.find(key);
        if (input == taken->inputs.end()) continue;
        if (auto owner = taken->replacedBy.find(input->second); owner != taken->replacedBy.end() && owner->second == i)
          return lostFormatRefusal(path, taken->paths[input->second]);
        return refused(SaveStatus::Failed, FailureReason::OutputIsAnInput, path, taken->paths[input->second]);
      }
      if (name) {
        if (auto output = taken->outputs.find(*name); output != taken->outputs.end() && output->second != i)
          return refused(SaveStatus::Failed, FailureReason::SharedOutput, path, taken->paths[output->second]);
      }
      return std::nullopt;
    };
  }

  const bool rewrites = !settings.timeMap.isIdentity() || !settings.cueSyncPoints.empty() ||
                        settings.outputEncodingChosen || settings.lineDelimiterChosen;
  for (std::size_t i = 0; i < count; ++i) {
    PlannedFile& file = files_[i];
    if (file.refusal) continue;
    for (const Claim& claim : claims[i]) {
      if (settings.noClobber && claim.exists && claim.format == file.expectedFormat) {
        file.refusal = refused(SaveStatus::Skipped, FailureReason::OutputExists, outputPath(file, claim.format), {});
        break;
      }
      if (claim.self && rewrites) file.lockInput = true;
    }
    // Content in the output type's format under the other format's name is
    // rewritten where it lies.
    if (rewrites && isFixedFormat(settings.outputType) && formatOfExtension(file.inputPath) != settings.outputType)
      file.lockInput = true;
    if (file.refusal) file.lockInput = false;
  }
}

}  // namespace subconv
