#pragma once

#include <QtGlobal>

#include <memory>
#include <typeinfo>
#include <utility>

namespace veltram::platform {
namespace detail {

template <typename Interface>
inline std::shared_ptr<Interface> installed;

[[noreturn]] void failMissingService(const std::type_info& type);

} // namespace detail

/// Makes `implementation` the process's service of that interface and returns the previous one.
template <typename Interface>
std::shared_ptr<Interface> installService(std::shared_ptr<Interface> implementation) {
    return std::exchange(detail::installed<Interface>, std::move(implementation));
}

/// The process's implementation of a platform interface, for use on the UI thread. The entry of
/// the application installs it, unless the interface has a static `createDefault`.
template <typename Interface>
Interface& service() {
    auto& implementation = detail::installed<Interface>;
    if (!implementation) {
        if constexpr (requires { Interface::createDefault(); })
            implementation = Interface::createDefault();
        else
            detail::failMissingService(typeid(Interface));
    }
    return *implementation;
}

/// The implementation installed now, or null; it never makes one. For an interface of another
/// feature that a program may be built without.
template <typename Interface>
Interface* installedService() {
    return detail::installed<Interface>.get();
}

/// Installs an implementation for as long as it lives; the way tests put a fake in.
template <typename Interface, typename Implementation = Interface>
class ScopedService {
public:
    explicit ScopedService(
        std::shared_ptr<Implementation> implementation = std::make_shared<Implementation>())
        : m_implementation(std::move(implementation)),
          m_previous(installService<Interface>(m_implementation)) {}
    ~ScopedService() { installService<Interface>(std::move(m_previous)); }
    Q_DISABLE_COPY_MOVE(ScopedService)

    Implementation* operator->() const { return m_implementation.get(); }
    Implementation& operator*() const { return *m_implementation; }

private:
    std::shared_ptr<Implementation> m_implementation;
    std::shared_ptr<Interface> m_previous;
};

} // namespace veltram::platform
