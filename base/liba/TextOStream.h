#pragma once

namespace liba {

// Abstract text output stream: a range of characters at a time.
template <class Char>
class TextOStream {
public:
    virtual ~TextOStream() = default;
    virtual void write(const Char* begin, const Char* end) = 0;
    virtual void flush() = 0;
};

// Swallows everything.
template <class Char>
class TextOStreamEmpty : public TextOStream<Char> {
public:
    void write(const Char*, const Char*) override {}
    void flush() override {}
};

}
