/*
 * Runs a real mosquitto broker as a child process and gives tests a small client to talk to it.
 * TBroker picks its ports and writes its configuration when constructed; Start then spawns the
 * process and polls the ports until they accept, and Stop or Kill ends and reaps it, after which
 * Start may be called again on the same ports. TClient runs libmosquitto's network thread, whose
 * callbacks fill shared records under a mutex and wake the waiting test. BrokerAvailable should be
 * asked first, so that a test can be skipped where the programs are missing.
 */
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <mosquitto.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// POSIX leaves this declaration to the program; Start passes it on so that the broker inherits the
// test's environment.
extern char** environ;

// A mosquitto broker of the test's own on free loopback ports, configured in a temporary
// directory and stopped with the object. Secure: a password file (user "alice", password
// "secret") and a second, TLS listener with a self-signed certificate made for the test.
namespace MqttTest {

// Asks the shell to look the name up in PATH; the exit status alone answers, so the output is
// thrown away.
inline bool ProgramInstalled(const char* name) {
    const std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Ready for a broker when mosquitto and the tools that prepare its files are installed.
inline bool BrokerAvailable() {
    return ProgramInstalled("mosquitto") && ProgramInstalled("mosquitto_passwd") &&
           ProgramInstalled("openssl");
}

// Binding with port 0 left in the address makes the kernel choose a free port, which getsockname
// then reads back. The socket is closed before returning so that the broker can bind the number
// itself.
inline std::uint16_t FreeTcpPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in own{};
    own.sin_family = AF_INET;
    own.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&own), sizeof own);
    socklen_t length = sizeof own;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&own), &length);
    ::close(fd);
    return ntohs(own.sin_port);
}

// Tries a real connection and closes it at once, without sending any MQTT. A refused connection
// means that nothing listens on the port yet.
inline bool Accepts(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    ::close(fd);
    return ok;
}

// Owns the child process and the temporary directory, hence no copying. Ports and files last as
// long as the object, so a broker stopped and started again comes back at the same address with
// the same users.
class TBroker {
public:
    explicit TBroker(bool secure = false) : Secure(secure) {
        // A writable array, since mkdtemp replaces the X characters in place. If it fails, Dir
        // stays empty, nothing is prepared and Start returns false.
        char pattern[] = "/tmp/quindra-mqtt-XXXXXX";
        Dir = ::mkdtemp(pattern) ? pattern : "";
        // The ports must be known before WriteFiles runs, which writes them into the
        // configuration.
        Port = FreeTcpPort();
        if (Secure)
            TlsPort = FreeTcpPort();
        Prepared = !Dir.empty() && WriteFiles();
    }
    ~TBroker() {
        // The process goes first, so that it no longer uses the files when the directory is
        // removed.
        Stop();
        if (!Dir.empty())
            std::filesystem::remove_all(Dir);
    }
    TBroker(const TBroker&) = delete;
    TBroker& operator=(const TBroker&) = delete;

    // Starts the broker and waits until its listeners take connections.
    bool Start() {
        // False when the files could not be prepared, true when a broker is already running; in
        // neither case is a second one spawned.
        if (!Prepared || Pid > 0)
            return Prepared;
        const std::string config = Dir + "/broker.conf";
        const std::string log = Dir + "/broker.log";
        const char* argv[] = {"mosquitto", "-c", config.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Standard output goes to the log first and standard error is then duplicated from it, so
        // the order of these two actions matters. Appending keeps the log of an earlier run when
        // the broker is restarted.
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int rc =
            posix_spawnp(&Pid, "mosquitto", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            // posix_spawnp reports failure by its return value and may leave Pid unspecified; -1
            // keeps Stop and Kill from signalling a process that is not ours.
            Pid = -1;
            return false;
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!(Accepts(Port) && (!Secure || Accepts(TlsPort)))) {
            // waitpid with WNOHANG gives 0 while the child runs. Any other result means it has
            // ended, for example over a bad configuration, so there is no point in waiting out the
            // 10 seconds.
            if (std::chrono::steady_clock::now() > end || ::waitpid(Pid, nullptr, WNOHANG) != 0) {
                Stop();
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    void Stop() {
        if (Pid <= 0)
            return;
        // A broker told to stop while it is still starting may miss the signal and run on.
        ::kill(Pid, SIGTERM);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // Polling also reaps the child once it has ended, so no zombie stays behind. After 2
        // seconds SIGKILL follows, and the blocking wait then collects it.
        while (::waitpid(Pid, nullptr, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                ::kill(Pid, SIGKILL);
                ::waitpid(Pid, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        Pid = -1;
    }

    // The broker dies without a word to its clients, as a crashed or powered-off one does.
    void Kill() {
        if (Pid <= 0)
            return;
        ::kill(Pid, SIGKILL);
        ::waitpid(Pid, nullptr, 0);
        Pid = -1;
    }

    std::uint16_t Port = 0;
    std::uint16_t TlsPort = 0;
    [[nodiscard]] std::string CertificateFile() const { return Dir + "/server.crt"; }

private:
    bool WriteFiles() {
        std::ofstream config(Dir + "/broker.conf");
        config << "persistence false\n";
        // Run as root (in containers), the broker would otherwise drop to a user that cannot
        // read the test's files.
        if (::geteuid() == 0)
            config << "user root\n";
        if (!Secure) {
            config << "listener " << Port << " 127.0.0.1\nallow_anonymous true\n";
            return config.good();
        }
        const std::string quiet = " >/dev/null 2>&1";
        const std::string passwords = Dir + "/passwd";
        if (std::system(
                ("mosquitto_passwd -c -b " + passwords + " alice secret" + quiet).c_str()) != 0)
            return false;
        const std::string key = Dir + "/server.key";
        if (std::system(("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 "
                         "-nodes -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 "
                         "-keyout " +
                         key + " -out " + CertificateFile() + quiet)
                            .c_str()) != 0)
            return false;
        // Without per-listener settings the password file applies to both listeners, so the TLS
        // port asks for the user as well.
        config << "per_listener_settings false\nallow_anonymous false\n"
               << "password_file " << passwords << "\n"
               << "listener " << Port << " 127.0.0.1\n"
               << "listener " << TlsPort << " 127.0.0.1\n"
               << "certfile " << CertificateFile() << "\nkeyfile " << key << "\n";
        return config.good();
    }

    bool Secure;
    bool Prepared = false;
    std::string Dir;
    // Positive while there is a child to stop; -1 otherwise, which turns Stop and Kill into no-ops
    // and lets Start spawn again.
    pid_t Pid = -1;
};

// A plain libmosquitto client on its own network thread: publishes, and records what arrives
// on the topics it subscribed to.
class TClient {
public:
    explicit TClient(std::uint16_t port, const char* user = nullptr,
                     const char* password = nullptr) {
        // A null id with a clean session gives each client a random id and no history. The object
        // itself is the user data, since the C callbacks cannot capture it, and they are set
        // before connecting so that no early message is missed.
        mosquitto_lib_init();
        Client = mosquitto_new(nullptr, true, this);
        if (user != nullptr)
            mosquitto_username_pw_set(Client, user, password);
        mosquitto_message_callback_set(
            Client, [](mosquitto*, void* self, const mosquitto_message* m) {
                auto& client = *static_cast<TClient*>(self);
                std::lock_guard lock(client.Lock);
                // Topic and payload are copied because libmosquitto frees the message after the
                // callback. The payload has no terminating zero to rely on, hence the explicit
                // length.
                client.Received.emplace_back(m->topic,
                                             std::string(static_cast<const char*>(m->payload),
                                                         static_cast<std::size_t>(m->payloadlen)));
                client.Arrived.notify_all();
            });
        mosquitto_subscribe_callback_set(Client, [](mosquitto*, void* self, int, int, const int*) {
            auto& client = *static_cast<TClient*>(self);
            std::lock_guard lock(client.Lock);
            ++client.Subscriptions;
            client.Arrived.notify_all();
        });
        // Success means that the connection was opened and the network thread started; the
        // broker's answer to the login arrives later, on that thread.
        Connected = mosquitto_connect(Client, "127.0.0.1", port, 30) == MOSQ_ERR_SUCCESS &&
                    mosquitto_loop_start(Client) == MOSQ_ERR_SUCCESS;
    }
    ~TClient() {
        // The network thread must be over before the client and the members go, since its
        // callbacks use both.
        mosquitto_disconnect(Client);
        mosquitto_loop_stop(Client, true);
        mosquitto_destroy(Client);
    }
    TClient(const TClient&) = delete;
    TClient& operator=(const TClient&) = delete;

    [[nodiscard]] bool Valid() const { return Connected; }

    bool Subscribe(const std::string& filter) {
        std::unique_lock lock(Lock);
        // The count is taken before the request is sent, so even an answer that comes at once is
        // seen as new. The wait releases the lock, which the callback needs to count it; without
        // an answer the result is false after 10 seconds.
        const int before = Subscriptions;
        if (mosquitto_subscribe(Client, nullptr, filter.c_str(), 1) != MOSQ_ERR_SUCCESS)
            return false;
        return Arrived.wait_for(lock, std::chrono::seconds(10),
                                [&] { return Subscriptions > before; });
    }

    // True means that libmosquitto took the message, not that anyone received it. It is not
    // retained, so a later new subscriber does not get it.
    bool Publish(const std::string& topic, const std::string& payload, int qos = 0) {
        return mosquitto_publish(Client, nullptr, topic.c_str(), static_cast<int>(payload.size()),
                                 payload.data(), qos, false) == MOSQ_ERR_SUCCESS;
    }

    // Waits until `count` messages have arrived; returns all that did.
    std::vector<std::pair<std::string, std::string>> WaitFor(std::size_t count) {
        std::unique_lock lock(Lock);
        // The count is the total since the client was made, not the number of new messages. On a
        // timeout the shorter list is returned, so callers check its size.
        Arrived.wait_for(lock, std::chrono::seconds(10), [&] { return Received.size() >= count; });
        return Received;
    }

private:
    mosquitto* Client = nullptr;
    bool Connected = false;
    // Guards Received and Subscriptions, which the network thread writes and the test thread
    // reads.
    std::mutex Lock;
    std::condition_variable Arrived;
    std::vector<std::pair<std::string, std::string>> Received;
    int Subscriptions = 0;
};

} // namespace MqttTest
