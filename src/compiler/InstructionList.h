// The instruction list of a build: step i is entry i, each kept as its words joined by single
// spaces.
#pragma once

#include "compiler/TextList.h"

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace torvale {

// One instruction: the mnemonic, then up to three operands.
using Instruction = std::vector<std::string>;

// The words of an instruction never hold a blank, so one text per step keeps
// them all; a step is handed out as an Instruction of its own.
class InstructionList {
  public:
    class const_iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Instruction;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Instruction;

        const_iterator() = default;
        const_iterator(const InstructionList* list, std::size_t step) : list_(list), step_(step) {}
        Instruction operator*() const { return (*list_)[step_]; }
        const_iterator& operator++() {
            ++step_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++step_;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.step_ == b.step_;
        }

      private:
        const InstructionList* list_ = nullptr;
        std::size_t step_ = 0;
    };
    using iterator = const_iterator;
    using value_type = Instruction;

    InstructionList() = default;
    InstructionList(std::initializer_list<Instruction> instructions);
    InstructionList(const std::vector<Instruction>& instructions);

    std::size_t size() const { return words_.size(); }
    bool empty() const { return words_.empty(); }
    Instruction operator[](std::size_t step) const;
    Instruction back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // The step's words joined by single spaces, "OUT T0 K10", without a copy.
    std::string_view Words(std::size_t step) const { return words_[step]; }

    // Appends the instruction whose words the text holds between its spaces.
    void AppendWords(std::string_view text);
    void push_back(const Instruction& instruction);
    void clear() { words_.clear(); }

    friend bool operator==(const InstructionList&, const InstructionList&) = default;

  private:
    TextList words_;
};

} // namespace torvale
