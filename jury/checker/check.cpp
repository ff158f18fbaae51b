/*
 * Judges one output by pulling significant digits from two SingleIntegerReaders in lockstep, then
 * asking each reader's finish() what its file held. The verdict follows a fixed order: an unusable
 * answer, an unreadable output, a malformed output, and last the comparison. A broken answer is
 * thus reported as a failed check whatever the output holds.
 */
#include "check.h"

#include "single_integer.h"

namespace dak::jury {
namespace {

// Why a file that holds `content` in place of one integer is no answer, as a sentence
// about `what`.
std::string whyNot(const std::string& what, Content content, const SingleIntegerReader& reader) {
  switch (content) {
    case Content::NoToken: return what + " holds no integer";
    case Content::MoreThanOneToken: return what + " holds more than one token";
    case Content::NotAnInteger:
      return what + " holds \"" + reader.shownToken() + "\", which is not an integer";
    case Content::Unreadable: return what + " cannot be read";
    case Content::Integer: break;
  }
  return what + " holds an integer";
}

}  // namespace

CheckOutcome checkOutput(std::FILE* output, std::FILE* answer) {
  SingleIntegerReader expected(answer);
  if (output == nullptr) {
    // finish() consumes the digits itself, so no nextDigit() loop has to run before it.
    const Content content = expected.finish();
    if (content != Content::Integer) {
      return {CheckFailed, "check failed: " + whyNot("the answer file", content, expected)};
    }
    return {CheckPresentationError, "presentation error: there is no output file"};
  }

  // Both files are read in step, so that integers of any length are compared without
  // holding either.
  SingleIntegerReader found(output);
  bool sameDigits = true;
  for (;;) {
    const char want = expected.nextDigit();
    const char got = found.nextDigit();
    // A number that has ended keeps yielding '\0', so 12 against 123 differs at the third step and
    // the loop still runs on until both have ended.
    sameDigits = sameDigits && want == got;
    if (want == '\0' && got == '\0') break;
  }
  const Content content = expected.finish();
  if (content != Content::Integer) {
    return {CheckFailed, "check failed: " + whyNot("the answer file", content, expected)};
  }
  const Content shown = found.finish();
  if (shown == Content::Unreadable) {
    return {CheckFailed, "check failed: " + whyNot("the output file", shown, found)};
  }
  if (shown != Content::Integer) {
    return {CheckPresentationError, "presentation error: " + whyNot("the output", shown, found)};
  }
  // nextDigit() leaves the sign out, so -7 and 7 agree in digits and differ only here.
  if (!sameDigits || found.negative() != expected.negative()) {
    return {CheckWrongAnswer, "wrong answer: the output holds " + found.shownValue() +
                                  ", the answer is " + expected.shownValue()};
  }
  return {CheckOk, "ok: the output holds the answer " + found.shownValue()};
}

}  // namespace dak::jury
