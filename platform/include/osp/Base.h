// Base types of the phone platform as the game calls them: result codes,
// objects, UTF-16 strings, lists, byte buffers, the one-shot timer and sleeping.
#pragma once
#include <cstddef>
#include <cstdint>

namespace Osp {
namespace Base {

typedef unsigned long result;

const result E_SUCCESS = 0;
const result E_FAILURE = 0x80000001;
const result E_OUT_OF_MEMORY = 0x80000002;
const result E_INVALID_ARG = 0x80000003;
const result E_INVALID_STATE = 0x80000004;
const result E_OBJ_NOT_FOUND = 0x80000005;
const result E_FILE_NOT_FOUND = 0x80000006;
const result E_INIT_FAILED = 0x80000007;
const result E_SYSTEM = 0x80000008;
const result E_UNSUPPORTED_FORMAT = 0x80000009;
const result E_OUT_OF_RANGE = 0x8000000A;

inline bool IsFailed(result r) { return (r & 0x80000000UL) != 0; }
// The platform's text for a result code ("E_SUCCESS", "E_FAILURE", ...).
const char* GetErrorMessage(result r);

class Object {
public:
    virtual ~Object() {}
};

// UTF-16 text, as every text of the platform.
class String : public Object {
public:
    String();
    String(const char* utf8);
    String(const char16_t* text);
    String(const String& other);
    String& operator=(const String& other);
    ~String() override;

    const char16_t* GetPointer() const { return m_pText; }
    int GetLength() const { return m_length; }
    result Append(const String& other);
    bool Equals(const String& other) const;
    bool operator==(const String& other) const { return Equals(other); }
    // Writes the text as UTF-8 into out (always terminated); returns the length written.
    int ToUtf8(char* out, int size) const;

private:
    result Assign(const char16_t* text, int length);
    char16_t* m_pText;
    int m_length;
};

class ByteBuffer : public Object {
public:
    ByteBuffer();
    ~ByteBuffer() override;
    result Construct(int capacity);
    result SetArray(const uint8_t* data, int index, int length);
    const uint8_t* GetPointer() const { return m_pData; }
    uint8_t* GetPointer() { return m_pData; }
    int GetCapacity() const { return m_capacity; }
    int GetLimit() const { return m_limit; }
    int GetPosition() const { return m_position; }
    result SetPosition(int position);
    result SetLimit(int limit);
    void Clear();
    void Flip();

private:
    uint8_t* m_pData;
    int m_capacity;
    int m_limit;
    int m_position;
};

// A calendar date and time of day (UTC). Month 1..12, day 1..31.
class DateTime : public Object {
public:
    DateTime();
    // E_OUT_OF_RANGE (and nothing changed) for a field outside its range.
    result SetValue(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    int GetYear() const { return m_year; }
    int GetMonth() const { return m_month; }
    int GetDay() const { return m_day; }
    int GetHour() const { return m_hour; }
    int GetMinute() const { return m_minute; }
    int GetSecond() const { return m_second; }

private:
    int m_year, m_month, m_day, m_hour, m_minute, m_second;
};

namespace Collection {

// A list of object pointers; the list does not own its objects unless
// RemoveAll is asked to free them.
class ArrayList : public Object {
public:
    ArrayList();
    ~ArrayList() override;
    result Construct(int capacity = 10);
    result Add(const Object& obj);
    int GetCount() const { return m_count; }
    Object* GetAt(int index);
    void RemoveAll(bool deallocate = false);

private:
    Object** m_pItems;
    int m_capacity;
    int m_count;
};

} // namespace Collection

namespace Runtime {

class Timer;

class ITimerEventListener {
public:
    virtual ~ITimerEventListener() {}
    virtual void OnTimerExpired(Timer& timer) = 0;
};

// A one-shot timer: Start arms it once; it fires on the event thread.
class Timer : public Object {
public:
    Timer();
    ~Timer() override;
    result Construct(ITimerEventListener& listener);
    result Start(int timeout);
    result Cancel();

private:
    ITimerEventListener* m_pListener;
    int m_id;
};

class Thread {
public:
    // Blocks the calling thread; in headless runs it advances the virtual clock instead.
    static result Sleep(long milliSeconds);
};

} // namespace Runtime
} // namespace Base
} // namespace Osp
