// Compares the two charset detectors on the samples of
// bench/detector-samples.py: uchardet and ICU's ucsdet (with and without its
// markup filter). An answer is right when decoding the sample strictly in
// the named encoding gives its UTF-8 copy. Also shows which samples the
// choice between code page 949 and UTF-8 already takes, since the job asks
// a detector only where neither reads the file.
//
// Usage: subconv-compare-detectors DIR

#include <uchardet.h>
#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Binary mode keeps line ends and every other byte as stored, which the detectors and the strict
// decoding depend on. A file that cannot be opened gives an empty string, not an error.
std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Strict decoding to UTF-8; nothing on an invalid sequence or unknown name.
std::optional<std::string> decodeStrictly(const std::string& bytes, const std::string& name) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(name.c_str(), &status);
  if (U_FAILURE(status)) return std::nullopt;
  // ICU's default callback replaces invalid bytes with a substitution character and reports
  // success. Stopping instead turns them into a failure status, without which nearly every
  // encoding would seem to fit.
  ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  icu::UnicodeString text(bytes.data(), static_cast<int32_t>(bytes.size()), converter, status);
  // Closed before the status is looked at, so that the failure path releases the converter too.
  // One check is enough for both calls above, because ICU functions do nothing once the status
  // holds an error.
  ucnv_close(converter);
  if (U_FAILURE(status)) return std::nullopt;
  std::string out;
  text.toUTF8String(out);
  return out;
}

std::string uchardetAnswer(const std::string& bytes) {
  uchardet_t detector = uchardet_new();
  uchardet_handle_data(detector, bytes.data(), bytes.size());
  // Marks the end of the input, which lets the detector settle on an answer; the name is asked for
  // only after this.
  uchardet_data_end(detector);
  // Copied into a string here because the returned characters belong to the detector, which the
  // next line deletes.
  std::string name = uchardet_get_charset(detector);
  uchardet_delete(detector);
  return name;
}

// Returns the name of ICU's best match and stores its confidence. Without a match, or after a
// failed call, the confidence is 0 and the name is empty. All calls share one status, so an early
// error carries through to the final return.
std::string icuAnswer(const std::string& bytes, bool filterMarkup, int& confidence) {
  UErrorCode status = U_ZERO_ERROR;
  UCharsetDetector* detector = ucsdet_open(&status);
  ucsdet_enableInputFilter(detector, filterMarkup);
  // The detector refers to these bytes without copying them, so they have to outlive it.
  ucsdet_setText(detector, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
  const UCharsetMatch* match = ucsdet_detect(detector, &status);
  std::string name = match && U_SUCCESS(status) ? ucsdet_getName(match, &status) : "";
  confidence = match && U_SUCCESS(status) ? ucsdet_getConfidence(match, &status) : 0;
  ucsdet_close(detector);
  return U_SUCCESS(status) ? name : "";
}

// Microseconds per call of `detect`, over a few calls.
template <typename Detect>
double microseconds(Detect detect) {
  // The mean evens out single slow calls: 20 calls taking 3 ms together give 150 us. Each call
  // includes opening and closing the detector.
  constexpr int kCalls = 20;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kCalls; ++i) detect();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kCalls;
}

// Running totals of one detector over the whole sample folder. The time is a sum over long samples
// only and becomes a mean when the summary line is printed.
struct Tally {
  int right = 0;
  int rightWhereAsked = 0;
  double longMicroseconds = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR (made by bench/detector-samples.py)\n", argv[0]);
    return 2;
  }
  std::vector<std::filesystem::path> samples;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
    // Only the last suffix counts: "a.smi.utf8" is skipped as a reference copy, while "a.smi" is a
    // sample whose copy is found by appending ".utf8" to its full name.
    if (entry.path().extension() != ".utf8") samples.push_back(entry.path());
  }
  // Directory iteration has no defined order; sorting keeps the rows of two runs comparable.
  std::sort(samples.begin(), samples.end());
  Tally uchardet, icuFiltered, icuPlain;
  int asked = 0, longSamples = 0;
  std::printf("%-28s %6s %-6s | %-13s %-3s | %-13s %4s %-3s | %-13s %4s %-3s\n", "sample", "bytes", "before",
              "uchardet", "ok", "ICU filtered", "conf", "ok", "ICU", "conf", "ok");
  for (const auto& sample : samples) {
    const std::string bytes = readAll(sample);
    const std::string truth = readAll(sample.string() + ".utf8");
    // The order matters for bytes that are valid in both encodings, such as plain ASCII: they are
    // labelled cp949. The dash, meaning that neither fits, is what isAsked tests for below.
    const char* before = decodeStrictly(bytes, "windows-949-2000") ? "cp949"
                         : decodeStrictly(bytes, "UTF-8")          ? "utf-8"
                                                                   : "-";
    const bool isAsked = before[0] == '-';
    const bool isLong = bytes.size() > 4096;
    asked += isAsked;
    longSamples += isLong;
    auto score = [&](Tally& tally, const std::string& answer, double time) {
      // An answer that cannot be decoded yields an empty optional, which never equals a string, so
      // it counts as wrong. Comparing texts instead of names accepts any encoding name that
      // decodes this sample correctly.
      const bool right = decodeStrictly(bytes, answer) == truth;
      tally.right += right;
      tally.rightWhereAsked += right && isAsked;
      if (isLong) tally.longMicroseconds += time;
      return right ? "yes" : "NO";
    };
    int filteredConfidence = 0, plainConfidence = 0;
    // The answers are taken once here, and the timed calls below repeat the work only for the
    // clock, discarding the names they return.
    const std::string a = uchardetAnswer(bytes);
    const std::string b = icuAnswer(bytes, true, filteredConfidence);
    const std::string c = icuAnswer(bytes, false, plainConfidence);
    const char* okA = score(uchardet, a, microseconds([&] { uchardetAnswer(bytes); }));
    const char* okB = score(icuFiltered, b, microseconds([&] { icuAnswer(bytes, true, filteredConfidence); }));
    const char* okC = score(icuPlain, c, microseconds([&] { icuAnswer(bytes, false, plainConfidence); }));
    std::printf("%-28s %6zu %-6s | %-13s %-3s | %-13s %4d %-3s | %-13s %4d %-3s\n", sample.filename().c_str(),
                bytes.size(), before, a.c_str(), okA, b.c_str(), filteredConfidence, okB, c.c_str(), plainConfidence,
                okC);
  }
  const int total = static_cast<int>(samples.size());
  auto line = [&](const char* name, const Tally& tally) {
    std::printf("%-13s right %2d/%d, where the job asks a detector %2d/%d; %.0f us per long sample\n", name,
                tally.right, total, tally.rightWhereAsked, asked,
                longSamples ? tally.longMicroseconds / longSamples : 0.0);
  };
  std::printf("\n");
  line("uchardet", uchardet);
  line("ICU filtered", icuFiltered);
  line("ICU", icuPlain);
  return 0;
}
