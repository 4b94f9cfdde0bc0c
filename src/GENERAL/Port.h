#pragma once

#include <functional>
#include <type_traits>
#include <utility>

// A call that a library needs from a library above it, filled by the
// registration routine of the library that provides it. A port asked for
// before it is filled (called, or tested) writes an error to the debug log and
// tells the cashier once: a missing registration never passes for a real
// "denied", "cancelled" or "unreachable". Calling an empty port answers its
// fallback.
void PortBosKullanildi(const char *name);

template <typename Signature> class Port;

template <typename R, typename... Args> class Port<R(Args...)>
{
public:
    using Function = std::function<R(Args...)>;

    explicit Port(const char *name)
        : m_name(name)
    {
    }
    template <typename T = R, typename = std::enable_if_t<!std::is_void_v<T>>>
    Port(const char *name, T fallback)
        : m_name(name)
        , m_fallback(std::move(fallback))
    {
    }

    void Fill(Function function) { m_function = std::move(function); }
    Port &operator=(Function function)
    {
        m_function = std::move(function);
        return *this;
    }
    // Filled or not, without counting as a use (registration and tests).
    bool IsFilled() const { return bool(m_function); }
    const char *Name() const { return m_name; }

    explicit operator bool() const
    {
        if (!m_function)
            PortBosKullanildi(m_name);
        return bool(m_function);
    }

    R operator()(Args... args) const
    {
        if (!m_function) {
            PortBosKullanildi(m_name);
            if constexpr (std::is_void_v<R>)
                return;
            else
                return m_fallback;
        }
        return m_function(std::forward<Args>(args)...);
    }

private:
    struct Yok
    {
    };
    const char *m_name;
    std::conditional_t<std::is_void_v<R>, Yok, R> m_fallback{};
    Function m_function;
};
