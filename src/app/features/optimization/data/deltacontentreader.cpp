/*
 * Extracts choices[0].delta.content by SAX-parsing the payload with nlohmann::json, without
 * building a document. ContentHandler keeps a stack of container levels plus an element counter
 * for each open array. For every new value, role() works out its part from the enclosing level and
 * the last key. Four flags track whether the root, first choice and delta were objects and whether
 * the content was a non-empty string. read() succeeds only when the parse completes and all four
 * flags hold.
 */
#include "deltacontentreader.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace quorvel {

namespace {

// Reads `{"choices":[{"delta":{"content":"…"}}]}` while the payload is parsed, without building a
// document: only the first choice's delta content is kept. A repeated key replaces what the earlier
// one gave, as it would in a parsed object.
class ContentHandler final : public nlohmann::json_sax<nlohmann::json> {
public:
    // For example, a payload whose content is "" leaves hasContent_ false, so read() returns
    // false.
    [[nodiscard]] bool found() const
    {
        return rootIsObject_ && firstChoiceIsObject_ && deltaIsObject_ && hasContent_;
    }
    [[nodiscard]] std::string &content() { return content_; }

    // Scalars still go through role() so a pending key is used up and its flags reset;
    // "content":null after "content":"a" clears hasContent_.
    bool null() override { return scalar(); }
    bool boolean(bool) override { return scalar(); }
    bool number_integer(number_integer_t) override { return scalar(); }
    bool number_unsigned(number_unsigned_t) override { return scalar(); }
    bool number_float(number_float_t, const string_t &) override { return scalar(); }
    bool binary(binary_t &) override { return scalar(); }

    // A string that is an element of choices gets FirstChoice, not Content, and is ignored.
    bool string(string_t &value) override
    {
        if (role() == Role::Content) {
            hasContent_ = !value.empty();
            content_ = std::move(value);
        }
        return true;
    }

    // Objects in any other position become Other, whose keys all map to None.
    bool start_object(std::size_t) override
    {
        const Role role = this->role();
        switch (role) {
        case Role::Root:
            rootIsObject_ = true;
            stack_.push_back(Level::Root);
            break;
        case Role::FirstChoice:
            firstChoiceIsObject_ = true;
            stack_.push_back(Level::FirstChoice);
            break;
        case Role::Delta:
            deltaIsObject_ = true;
            stack_.push_back(Level::Delta);
            break;
        default:
            stack_.push_back(Level::Other);
            break;
        }
        return true;
    }

    // Every array pushes a counter, including Other ones, so end_array can pop both vectors in
    // step.
    bool start_array(std::size_t) override
    {
        stack_.push_back(role() == Role::Choices ? Level::Choices : Level::Other);
        elements_.push_back(0);
        return true;
    }

    // key_ stays set until the next value consumes it through role().
    bool key(string_t &name) override
    {
        switch (stack_.back()) {
        case Level::Root:
            key_ = name == "choices" ? Role::Choices : Role::None;
            break;
        case Level::FirstChoice:
            key_ = name == "delta" ? Role::Delta : Role::None;
            break;
        case Level::Delta:
            key_ = name == "content" ? Role::Content : Role::None;
            break;
        default:
            key_ = Role::None;
            break;
        }
        return true;
    }

    bool end_object() override
    {
        stack_.pop_back();
        return true;
    }

    bool end_array() override
    {
        stack_.pop_back();
        elements_.pop_back();
        return true;
    }

    // Returning false stops the parse, so sax_parse reports failure.
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override
    {
        return false;
    }

private:
    enum class Level : unsigned char { Root, Choices, FirstChoice, Delta, Other };
    enum class Role : unsigned char { None, Root, Choices, FirstChoice, Delta, Content };

    bool scalar()
    {
        (void)role();
        return true;
    }

    // The part the next value plays; a new value for a key forgets what the key's last value gave.
    Role role()
    {
        if (stack_.empty())
            return Role::Root;
        // Only element 0 of the choices array counts; the post-increment also counts scalar
        // elements, so in [1,{...}] the object is element 1 and gets None.
        if (stack_.back() == Level::Choices || stack_.back() == Level::Other) {
            if (stack_.back() == Level::Other || elements_.empty())
                return Role::None;
            const bool first = elements_.back()++ == 0;
            return first ? Role::FirstChoice : Role::None;
        }
        // Clearing key_ limits each key to the one value that follows it.
        const Role role = std::exchange(key_, Role::None);
        // A later choices value wipes every flag below it: a payload ending with "choices":[]
        // after a full first one gives found() false.
        if (role == Role::Choices)
            firstChoiceIsObject_ = deltaIsObject_ = hasContent_ = false;
        else if (role == Role::Delta)
            deltaIsObject_ = hasContent_ = false;
        else if (role == Role::Content)
            hasContent_ = false;
        return role;
    }

    std::vector<Level> stack_;
    std::vector<int> elements_;
    Role key_ = Role::None;
    bool rootIsObject_ = false;
    bool firstChoiceIsObject_ = false;
    bool deltaIsObject_ = false;
    bool hasContent_ = false;
    std::string content_;
};

} // namespace

bool DeltaContentReader::read(QByteArrayView payload, QString &piece)
{
    ContentHandler handler;
    // sax_parse is strict by default, so bytes after the one value also make this fail.
    if (!nlohmann::json::sax_parse(payload.begin(), payload.end(), &handler) || !handler.found())
        return false;
    const std::string &text = handler.content();
    // piece is written only here, after every check has passed.
    piece = QString::fromUtf8(text.data(), qsizetype(text.size()));
    return true;
}

} // namespace quorvel
