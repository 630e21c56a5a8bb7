#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs real conversion jobs on files in a temporary folder.

#include "converter/SubtitleConverter.h"
#include "tests/support/Printers.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

struct JobOptions {
  subconv::SubtitleType outputType = subconv::SubtitleTypeSubRip;
  subconv::StringEncoding inputEncoding = 0;
  subconv::StringEncoding outputEncoding = vq::kEncodingUTF8;
  subconv::LineDelimiterType lineDelimiter = subconv::LineDelimiterTypeUnix;
  double sync = 0;
  bool keepStyling = false;
};

class JobTest : public ::testing::Test {
 protected:
  // Writes `bytes` as `name`, converts it and returns the job's save result.
  subconv::SaveResult convert(const std::string& name, const std::string& bytes, JobOptions options = {}) {
    subconv::SubtitleConverter job(folder.write(name, bytes), options.outputType, options.inputEncoding,
                                   options.outputEncoding, options.lineDelimiter, options.sync);
    job.setKeepStyling(options.keepStyling);
    return job.save();
  }

  subconv::SubtitleConverter job(const std::string& name, const std::string& bytes, JobOptions options = {}) {
    return subconv::SubtitleConverter(folder.write(name, bytes), options.outputType, options.inputEncoding,
                                      options.outputEncoding, options.lineDelimiter, options.sync);
  }

  testsupport::TemporaryFolder folder;
};
