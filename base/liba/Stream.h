#pragma once

#include <string>
#include <vector>

namespace liba {

// The error list every stream carries; usable while it is empty.
class ErrorBase {
public:
    virtual void add_error(const std::wstring& message) { errors_.push_back(message); }
    virtual ~ErrorBase() = default;
    bool ok() const { return errors_.empty(); }
    const std::vector<std::wstring>& errors() const { return errors_; }
private:
    std::vector<std::wstring> errors_;
};

class StreamReader : public ErrorBase {
public:
    virtual unsigned read(void* buffer, unsigned count) = 0;
    virtual unsigned skip(unsigned count) = 0;
};

class ResourceReader : public StreamReader {
public:
    virtual unsigned size() = 0;
    virtual bool seek(unsigned position) = 0;
    virtual unsigned tell() = 0;
};

class StreamWriter : public ErrorBase {
public:
    virtual unsigned write(const void* data, unsigned count) = 0;
};

class ResourceWriter : public StreamWriter {
public:
    virtual unsigned size() = 0;
    virtual bool seek(unsigned position) = 0;
    virtual unsigned tell() = 0;
};

// One object with both sides. Errors added through the writer side land in
// the reader side's list, which is the object's one error state.
class ResourceReaderWriterBase : public ResourceReader, public ResourceWriter {
public:
    bool ok() const { return ResourceReader::ok(); }
    const std::vector<std::wstring>& errors() const { return ResourceReader::errors(); }
    void add_error(const std::wstring& message) override { ResourceReader::add_error(message); }

    // The two sides reach the same position operations.
    unsigned size() override = 0;
    bool seek(unsigned position) override = 0;
    unsigned tell() override = 0;
};

}
