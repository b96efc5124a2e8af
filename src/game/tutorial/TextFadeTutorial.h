#pragma once
// TextFadeTutorial: the typewriter of the tutorial's speech pop-up. It writes the guardian's
// line into its UI text two characters per step; with fading on, each new character starts
// transparent and grows more opaque by a tenth at every step until it stands bare. The part
// of the line not yet written is already laid out, invisible, so the words never jump from
// one row to the next while the line grows. Every wait runs on game time: a paused game
// stops the writing, and above normal speed the whole line appears at once. When the line is
// complete the callback given to Write runs (the tutorial stops the talking animation).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace vex {
class Text;
}

namespace vexgame {

class TextFadeTutorial : public vex::Component {
public:
    // Authored: characters fade in; the wait between steps (seconds of game time).
    bool withFade = true;
    float charSpeed = 0.05f;
    // The line to write; set by the caller before Write.
    std::string message;
    // Copy of `message` taken when writing starts.
    std::string cloneMessage;
    vex::Ref<vex::Text> messageTextField;
    // One entry per written character: colour-tagged while it fades, bare once fully shown.
    std::vector<std::string> messageParts;
    std::string colorBuilder, allWord;
    // First entry of messageParts that may still be fading.
    int charIndex = 0;
    // Characters written so far.
    int activeCharIndex = 0;
    // The text field's colour with alpha 0, taken when the component starts.
    vex::Color alphaColor{1, 1, 1, 0};
    vex::Color fullAlphaColor{0, 0, 0, 0};
    vex::Color tempColor{1, 1, 1, 1};
    std::string hexaColor;

    // Stops any line in progress (its callback never comes) and starts writing `message`.
    void Write(std::function<void()> finishCallback = {});
    // True while a line is being written.
    bool IsWriting() const;

    // "<color=#" + the code of fullAlphaColor (isEmpty) or of alphaColor (counting one more
    // written character) + ">" + innerText + "</color>".
    std::string FloatToHexa(const std::string& innerText, bool isEmpty);
    // Raises every fading entry by a tenth of opacity and shows the text with the
    // transparent rest of the line.
    void CheckMessageParts();
    // One entry one step further: a more opaque tag, or the bare character once opaque.
    std::string CheckAndMerge(int index, const std::string& entry);

    // Eight upper-case hexadecimal digits RRGGBBAA, each channel 0..255.
    static std::string ColorCode(vex::Color c);
    // Reads such a code; false when it is not one.
    static bool ReadColorCode(const std::string& code, vex::Color& out);

protected:
    void Start() override;

private:
    vex::Routine Slice(std::function<void()> finishCallback);
    void TakeFieldColor();
    // Byte offset of each character of cloneMessage (UTF-8 code points), plus the end.
    void IndexCharacters();
    std::string RestOfLine() const;

    vex::RoutineHandle writing_;
    bool colorTaken_ = false;
    std::vector<size_t> charStarts_;
};

}  // namespace vexgame
