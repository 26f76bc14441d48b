// TextList: many short texts kept end to end in one buffer, as a build keeps its raw stream and
// instruction list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace torvale {

// A list of texts that costs its characters and about four bytes a text: a
// long series program holds over a million of them, which as separate
// strings took several times the memory of the program's rows. The texts
// fill blocks of a fixed size, so the list grows without copying what it
// holds and without keeping room it may never use.
class TextList {
  public:
    class const_iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator() = default;
        const_iterator(const TextList* list, std::size_t index) : list_(list), index_(index) {}
        std::string_view operator*() const { return (*list_)[index_]; }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++index_;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.index_ == b.index_;
        }

      private:
        const TextList* list_ = nullptr;
        std::size_t index_ = 0;
    };
    using iterator = const_iterator;
    using value_type = std::string_view;

    TextList() = default;
    TextList(std::initializer_list<std::string_view> texts);
    TextList(const std::vector<std::string>& texts);

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](std::size_t i) const;
    std::string_view back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Throws TorvaleError for a text of 4 GiB or more.
    void push_back(std::string_view text);
    void clear();

    friend bool operator==(const TextList& a, const TextList& b);

  private:
    std::vector<std::string> blocks_;     // texts end to end; none spans two blocks
    std::vector<std::size_t> blockFirst_; // the index of each block's first text
    std::deque<std::uint32_t> ends_;      // one past each text's last character, in its block
};

} // namespace torvale
