#pragma once
// Internal to the client: a nested list carried in one field value ("alm_"
// fields), up to four levels deep. A level-0 element is usually a row and its
// level-1 elements the row's columns.
//
// A list read from a text keeps the text (shared with its copies and with
// the children taken from it) and each element as its place in it; a child
// is cut into its own elements when it is taken out with GetChild. A list
// that is added to after it was read, or built by AddValue and AddChild,
// holds its items and children as values.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CAlmList
{
public:
    CAlmList() = default;
    CAlmList(const std::string& text, int32_t level);

    // Appends the elements of the text read at `level`; returns 0 in every case.
    // The list's own level stays as it is.
    int Parse(const std::string& text, int32_t level);
    std::string ToString() const;
    void AppendTo(std::string& out) const;

    void AddValue(const std::string& text);
    void AddChild(const CAlmList& child);

    size_t Count() const;
    size_t ItemCount() const;
    // Index into the plain items (not a position); must be below ItemCount().
    std::string ItemAt(size_t index) const;
    // "" when the position is out of range or holds a child.
    std::string GetString(size_t pos) const;
    // An empty list of level 0 when the position is out of range or holds an item.
    CAlmList GetChild(size_t pos) const;
    // The item at `col` of the child at `row`, read as a number; 0 when missing.
    double GetDouble(size_t row, size_t col) const;
    void Clear();

    int32_t Level() const { return m_level; }

private:
    class Read;
    enum Kind { kItem = 0, kChild = 1 };

    // Appends the elements of a read text as values.
    void Append(const Read& read);
    // Turns a read list into values before it is added to.
    void Unshare();
    void WriteAt(std::string& out, int32_t level) const;

    // The elements of one text, while nothing was added to the list.
    std::shared_ptr<const Read> m_read;
    std::vector<std::string> m_items;
    std::vector<CAlmList> m_children;
    int32_t m_level = 0;
    std::vector<std::pair<int, size_t>> m_order;
};
