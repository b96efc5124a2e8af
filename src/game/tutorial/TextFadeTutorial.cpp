/*
 * Writes a line into a text field character by character, fading each one in through colour tags.
 * Write resets the shared state and starts the Slice routine, which splits the line into UTF-8
 * characters and appends them to messageParts. After each append CheckMessageParts moves the
 * fading entries one step on and rebuilds the field's text from the entries plus the hidden rest.
 * The opacity of a fading character is kept in its own tag, so an entry is parsed and rewritten at
 * each step. The counters charIndex and activeCharIndex tie the entries to the character offsets
 * and must be reset together with them.
 */
#include "game/tutorial/TextFadeTutorial.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"

namespace vexgame {
namespace {

constexpr std::string_view kTagOpen = "<color=#";
constexpr size_t kCodeLength = 8;
// "<color=#" + code + ">": where the character of a tagged entry starts.
constexpr size_t kInnerStart = 8 + kCodeLength + 1;
constexpr std::string_view kTagClose = "</color>";
// The unwritten rest of the line: laid out, never seen.
constexpr std::string_view kHiddenRestOpen = "<color=#FFFFFF00>";
// Extra steps after the last character so that it, too, fades all the way in.
constexpr int kFadeSteps = 10;
constexpr float kFadeStep = 0.1f;
constexpr float kStartDelay = 0.2f;

// Clamps first, so the result fits in two hexadecimal digits; 0.1 gives 25.5, which rounds to 26.
int Channel(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Bytes of the UTF-8 character that starts with `lead` (1 for a stray byte).
size_t CharLength(unsigned char lead) {
    // The lead byte gives the length: 0xC3 starts two bytes, 0xE2 three, 0xF0 four. A continuation
    // byte met on its own counts as one, so the scan still moves forward.
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

bool IsTagged(const std::string& entry) {
    // The length check comes first because Inner subtracts both tag lengths from the size; a
    // shorter entry would make that unsigned subtraction wrap.
    return entry.size() >= kInnerStart + kTagClose.size() && entry.compare(0, kTagOpen.size(), kTagOpen) == 0;
}

// The character inside a tagged entry: after the opening tag, before the closing one (so a
// written ">" or "<" survives its own tag).
std::string Inner(const std::string& entry) {
    return entry.substr(kInnerStart, entry.size() - kInnerStart - kTagClose.size());
}

}  // namespace

std::string TextFadeTutorial::ColorCode(vex::Color c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string code;
    code.reserve(kCodeLength);
    for (float v : {c.r, c.g, c.b, c.a}) {
        const int byte = Channel(v);
        code.push_back(kDigits[byte >> 4]);
        code.push_back(kDigits[byte & 15]);
    }
    return code;
}

bool TextFadeTutorial::ReadColorCode(const std::string& code, vex::Color& out) {
    if (code.size() != kCodeLength) return false;
    float channels[4];
    for (int i = 0; i < 4; ++i) {
        const int hi = HexDigit(code[2 * i]), lo = HexDigit(code[2 * i + 1]);
        // Leaves out untouched on a bad digit, since the channels are gathered in a local array
        // first.
        if (hi < 0 || lo < 0) return false;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

void TextFadeTutorial::Start() { TakeFieldColor(); }

void TextFadeTutorial::TakeFieldColor() {
    // Taken once, because tempColor is reused as scratch space by CheckAndMerge. Without a field
    // the flag stays false, so a later Write tries again.
    if (colorTaken_) return;
    vex::Text* field = messageTextField.Get();
    if (!field) return;
    tempColor = field->color();
    alphaColor = tempColor;
    alphaColor.a = 0;
    colorTaken_ = true;
}

bool TextFadeTutorial::IsWriting() const { return vex::Routines::IsRunning(writing_); }

void TextFadeTutorial::Write(std::function<void()> finishCallback) {
    TakeFieldColor();  // a line asked for before the first frame still gets the field's colour
    // The old routine must stop before the reset below, as it would go on appending to the same
    // messageParts.
    if (writing_) StopCoroutine(writing_);
    writing_ = {};
    charIndex = 0;
    activeCharIndex = 0;
    if (vex::Text* field = messageTextField.Get()) field->SetText({});
    messageParts.clear();
    colorBuilder.clear();
    allWord.clear();
    cloneMessage = message;
    writing_ = StartCoroutine(Slice(std::move(finishCallback)));
}

std::string TextFadeTutorial::FloatToHexa(const std::string& innerText, bool isEmpty) {
    colorBuilder.clear();
    colorBuilder += kTagOpen;
    if (isEmpty) {
        colorBuilder += ColorCode(fullAlphaColor);
    } else {
        colorBuilder += ColorCode(alphaColor);
        // Counts the character here, so Slice must not count it again in its fading branch; a
        // double count would drop one character from the hidden rest.
        ++activeCharIndex;
    }
    colorBuilder += '>';
    colorBuilder += innerText;
    colorBuilder += kTagClose;
    return colorBuilder;
}

std::string TextFadeTutorial::CheckAndMerge(int index, const std::string& entry) {
    if (!IsTagged(entry)) return entry;  // a finished, bare character
    hexaColor = entry.substr(kTagOpen.size(), kCodeLength);
    if (!ReadColorCode(hexaColor, tempColor)) return entry;
    const std::string inner = Inner(entry);
    // The raise starts from the byte stored in the tag: 00 becomes 0.1 and is written as 1A, which
    // reads back as about 0.102. An entry that reaches FF keeps its tag until the next pass, which
    // returns the bare character.
    if (tempColor.a < 1.0f) {
        tempColor.a = std::min(tempColor.a + kFadeStep, 1.0f);
        return std::string(kTagOpen) + ColorCode(tempColor) + ">" + inner + std::string(kTagClose);
    }
    // Older entries have had more passes and finish first, so the next scan can start here.
    if (index >= charIndex) charIndex = index;
    return inner;
}

void TextFadeTutorial::IndexCharacters() {
    charStarts_.clear();
    for (size_t at = 0; at < cloneMessage.size();) {
        charStarts_.push_back(at);
        // The min keeps a character cut off at the end of the text inside the string. For "aé" the
        // offsets are 0 and 1, then the end, 3.
        at = std::min(cloneMessage.size(), at + CharLength(static_cast<unsigned char>(cloneMessage[at])));
    }
    charStarts_.push_back(cloneMessage.size());
}

std::string TextFadeTutorial::RestOfLine() const {
    const size_t written = static_cast<size_t>(std::max(activeCharIndex, 0));
    // The last offset is the end of the text: three characters give four offsets, so with two
    // written the third is returned, and with three written nothing is left.
    if (charStarts_.empty() || written + 1 >= charStarts_.size()) return {};
    return cloneMessage.substr(charStarts_[written]);
}

void TextFadeTutorial::CheckMessageParts() {
    for (size_t i = static_cast<size_t>(std::max(charIndex, 0)); i < messageParts.size(); ++i)
        messageParts[i] = CheckAndMerge(static_cast<int>(i), messageParts[i]);
    allWord.clear();
    for (const std::string& part : messageParts) allWord += part;
    allWord += kHiddenRestOpen;
    allWord += RestOfLine();
    allWord += kTagClose;
    if (vex::Text* field = messageTextField.Get()) field->SetText(allWord);
}

vex::Routine TextFadeTutorial::Slice(std::function<void()> finishCallback) {
    co_await vex::WaitForSeconds(kStartDelay);
    // Copied again after the delay, so a message changed during it is the one written; the offsets
    // must be built from this same copy.
    cloneMessage = message;
    IndexCharacters();
    activeCharIndex = 0;
    vex::Log::Info("Slice");
    // IndexCharacters adds the end offset even for an empty line, so this cannot go below zero.
    const size_t count = charStarts_.size() - 1;
    for (size_t i = 0; i < count; ++i) {
        // Two characters per wait at normal speed or slower; no wait at all when faster.
        if (vex::Time::timeScale() <= 1.0f && i % 2 == 0) co_await vex::WaitForSeconds(charSpeed);
        vex::Log::Info("SliceFor");
        std::string character = cloneMessage.substr(charStarts_[i], charStarts_[i + 1] - charStarts_[i]);
        if (withFade) {
            messageParts.push_back(FloatToHexa(character, false));
        } else {
            ++activeCharIndex;
            messageParts.push_back(std::move(character));
        }
        CheckMessageParts();
    }
    if (withFade)
        for (int step = 0; step < kFadeSteps; ++step) {
            // One pass per wait here, against two per wait in the loop above, where each appended
            // character brings its own pass.
            if (vex::Time::timeScale() <= 1.0f) co_await vex::WaitForSeconds(charSpeed);
            CheckMessageParts();
        }
    // Cleared before the callback, which may call Write: that call would otherwise stop this
    // routine while it is still running, and its new handle would be wiped afterwards.
    writing_ = {};
    if (finishCallback) finishCallback();
}

}  // namespace vexgame
