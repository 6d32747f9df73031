#pragma once

#include <QCoreApplication>

#include <functional>
#include <memory>

namespace veltram::test {

/// Runs the tests with the user's folders, session bus and proxies out of reach.
int runTests(int& argc, char** argv,
             const std::function<std::unique_ptr<QCoreApplication>()>& createApplication);

} // namespace veltram::test
