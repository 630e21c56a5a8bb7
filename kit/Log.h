#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's log facility: one line per message, with a prefix.

#include <functional>
#include <string>

namespace vq {

// Writes "<program>[pid]: <line>" to standard error, or hands the line to the
// sink installed by setLogSink.
void logLine(const std::string& line);

// Replaces the destination of log lines (tests capture them); an empty
// function restores standard error. Returns the previous sink.
std::function<void(const std::string&)> setLogSink(std::function<void(const std::string&)> sink);

}  // namespace vq
