// Lines a person types at a terminal, given in memory: a prompt that refuses one tells why and asks again, where a
// script would stop. For the tests of prompts that ask again.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/ed/input.h"

namespace host::ed::testing {

class TypedLines : public InputSource {
public:
    explicit TypedLines(std::vector<std::string> lines) : lines_(ScriptInput::fromLines(std::move(lines), "typed")) {}
    std::optional<std::string> readLine(std::string_view prompt) override { return lines_->readLine(prompt); }
    bool isInteractive() const override { return true; }
    std::string position() const override { return lines_->position(); }
    std::optional<std::string> takeTypedKey() override { return lines_->takeTypedKey(); }

private:
    std::unique_ptr<ScriptInput> lines_;
};

// The run's input becomes `lines`, typed by a person.
inline void typeLines(std::vector<std::string> lines) {
    setInput(std::make_unique<TypedLines>(std::move(lines)));
}

}  // namespace host::ed::testing
