#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The answers the user gave "do not ask again" to: for this session only, or
// kept in the settings store across sessions when "remember" was ticked. The
// stored values are stable ASCII words, whatever the window's language.

#include <QString>

#include <array>
#include <optional>

namespace subconv::app {

// The questions a batch may ask before it writes.
enum class Question {
  ReplaceExisting,  // outputs would replace files that exist
  RetimeOriginals,  // converting into the same format re-times originals in place
};
inline constexpr std::array kQuestions = {Question::ReplaceExisting, Question::RetimeOriginals};

enum class Answer { Replace, Skip };

class RememberedAnswers {
 public:
  // Settings keys, and the key earlier versions kept one answer for both
  // questions under; it is read once, moved to kReplaceExistingKey and removed.
  static constexpr const char* kReplaceExistingKey = "Answers/ReplaceExisting";
  static constexpr const char* kRetimeOriginalsKey = "Answers/RetimeOriginals";
  static constexpr const char* kLegacyExistingFilesKey = "ExistingFiles";

  // Moves the earlier key's answer, unless the new key already holds one.
  static void migrateStoredAnswers();

  // The answer given for this session, else the stored one; none: ask.
  std::optional<Answer> answer(Question question) const;
  // Whether the answer comes from the settings store.
  bool isStored(Question question) const;
  void remember(Question question, Answer answer, bool acrossSessions);
  // Asks again from now on, in this session and the next.
  void forget(Question question);

  static const char* keyOf(Question question);

 private:
  std::array<std::optional<Answer>, kQuestions.size()> _session{};
};

}  // namespace subconv::app
