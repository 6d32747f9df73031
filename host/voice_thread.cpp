#include "host/voice_thread.h"

#include "engine/runtime/async.h"
#include "host/system.h"

#include <QDeadlineTimer>
#include <QThread>

namespace veltram::host {

/// The voice's home: it is opened, used and closed here alone, as both the desktop's voices and
/// the speech API's want of their objects.
class VoiceThread::Thread final : public QThread {
public:
    explicit Thread(VoiceOpener openVoice) : openVoice(std::move(openVoice)) {
        context->moveToThread(this);
    }

    /// Runs `job` on this thread after whatever was posted before it.
    void post(std::function<void()> job) {
        QMetaObject::invokeMethod(context, std::move(job), Qt::QueuedConnection);
    }

    /// Closes the voice, then leaves the event loop.
    void end() {
        post([this] {
            voice.reset();
            context->deleteLater();
            quit();
        });
    }

    const VoiceOpener openVoice;
    std::unique_ptr<Voice> voice;

protected:
    void run() override {
        const ComApartment apartment;
        exec();
    }

private:
    /// Goes when the thread ends, with the deferred deletions of its objects.
    QObject* const context = new QObject;
};

VoiceThread::VoiceThread(VoiceOpener openVoice) : m_openVoice(std::move(openVoice)) {}

VoiceThread::~VoiceThread() {
    if (!m_thread)
        return;
    m_thread->end();
    // A voice that answers closes within a few milliseconds. One whose service stopped answering
    // holds its thread for good: that thread is deliberately left running, and its object never
    // deleted (destroying a running QThread aborts the program), so that closing the window or
    // ending the program never waits on it. The process's end takes it away.
    if (m_thread->wait(QDeadlineTimer(1000)))
        delete m_thread;
}

template <typename T>
engine::Task<T> VoiceThread::run(std::function<T(Thread&)> job) {
    engine::Completer<T> answer;
    const engine::Task<T> answered = answer.task();
    // Started by the first call: most runs of the program never read anything aloud.
    if (!m_thread) {
        m_thread = new Thread(m_openVoice);
        m_thread->start();
    }
    // The posted job holds the only copy of the Completer: a thread that never runs it leaves the
    // task open, and one that ends without it fails the task.
    m_thread->post([job = std::move(job), thread = m_thread, answer = std::move(answer)]() mutable {
        try {
            if constexpr (std::is_void_v<T>) {
                job(*thread);
                engine::post([answer = std::move(answer)] { answer.complete(); });
            } else {
                T value = job(*thread);
                engine::post([answer = std::move(answer), value = std::move(value)] {
                    answer.complete(value);
                });
            }
        } catch (...) {
            // The thread's event loop must not see it: the caller on the UI thread does.
            engine::post([answer = std::move(answer), failure = std::current_exception()] {
                answer.fail(failure);
            });
        }
    });
    return answered;
}

engine::Task<bool> VoiceThread::open() {
    return run<bool>([](Thread& thread) {
        if (!thread.voice)
            thread.voice = thread.openVoice();
        return thread.voice != nullptr;
    });
}

engine::Task<bool> VoiceThread::speak(int rate, std::u16string text) {
    return run<bool>([rate, text = std::move(text)](Thread& thread) {
        return thread.voice && thread.voice->SetRate(rate) && thread.voice->Speak(text);
    });
}

engine::Task<std::optional<Voice::Status>> VoiceThread::status() {
    return run<std::optional<Voice::Status>>([](Thread& thread) -> std::optional<Voice::Status> {
        if (!thread.voice)
            return Voice::Status{.done = true};
        return thread.voice->GetStatus();
    });
}

engine::Task<> VoiceThread::silence() {
    return run<void>([](Thread& thread) {
        if (thread.voice)
            thread.voice->Silence();
    });
}

} // namespace veltram::host
