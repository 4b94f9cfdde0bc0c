#pragma once
// Round trips to the store server, counted on the socket: a loopback relay
// between a connection and the PostgreSQL server that counts the times the
// client speaks again after the server has answered. A pipelined batch is one
// turn, as it costs one wait; the count is what a slower store network pays
// for in latency, whatever the driver does underneath.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <QString>

#include "db/Database.h"

class RoundTripRelay
{
public:
    RoundTripRelay() = default;
    RoundTripRelay(const RoundTripRelay &) = delete;
    RoundTripRelay &operator=(const RoundTripRelay &) = delete;
    ~RoundTripRelay() { Stop(); }

    // Listens on a free loopback port and relays every connection to `port`.
    bool Start(int port)
    {
        m_target = port;
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        if (m_listen < 0)
            return false;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(m_listen, reinterpret_cast<sockaddr *>(&a), len) != 0 ||
            ::listen(m_listen, 16) != 0 ||
            ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &len) != 0)
            return false;
        m_port = ntohs(a.sin_port);
        if (::pipe(m_wake) != 0)
            return false;
        m_thread = std::thread([this] { Loop(); });
        return true;
    }

    void Stop()
    {
        if (m_thread.joinable()) {
            const char c = 0;
            [[maybe_unused]] const auto n = ::write(m_wake[1], &c, 1);
            m_thread.join();
        }
        for (int fd : {m_listen, m_wake[0], m_wake[1]})
            if (fd >= 0)
                ::close(fd);
        m_listen = m_wake[0] = m_wake[1] = -1;
    }

    int Port() const { return m_port; }
    // Turns of every relayed connection so far.
    long Turns() const { return m_turns.load(); }

    // The settings of `db` with the server reached through the relay.
    ConnectionSettings Through(const Database &db) const
    {
        ConnectionSettings cs = db.Settings();
        cs.server = QStringLiteral("psql:127.0.0.1:%1").arg(m_port);
        return cs;
    }

private:
    struct Pair
    {
        int client = -1, server = -1;
        bool answered = true; // the server spoke since the client's last turn
    };

    static int ConnectTo(int port)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(quint16(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0) {
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            return fd;
        }
        if (fd >= 0)
            ::close(fd);
        return -1;
    }

    static bool Relay(int from, int to)
    {
        char buf[65536];
        const ssize_t n = ::read(from, buf, sizeof buf);
        if (n <= 0)
            return false;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(to, buf + done, size_t(n - done));
            if (w <= 0)
                return false;
            done += w;
        }
        return true;
    }

    void Loop()
    {
        std::vector<Pair> pairs;
        for (;;) {
            std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
            for (const Pair &p : pairs) {
                fds.push_back({p.client, POLLIN, 0});
                fds.push_back({p.server, POLLIN, 0});
            }
            if (::poll(fds.data(), fds.size(), -1) < 0)
                continue;
            if (fds[0].revents)
                break;
            std::vector<bool> closed(pairs.size(), false);
            for (size_t i = 0; i < pairs.size(); ++i) {
                Pair &p = pairs[i];
                if (fds[2 + 2 * i].revents) {
                    if (p.answered)
                        ++m_turns;
                    p.answered = false;
                    closed[i] = !Relay(p.client, p.server);
                }
                if (!closed[i] && fds[3 + 2 * i].revents) {
                    p.answered = true;
                    closed[i] = !Relay(p.server, p.client);
                }
            }
            for (size_t i = pairs.size(); i-- > 0;) {
                if (closed[i]) {
                    ::close(pairs[i].client);
                    ::close(pairs[i].server);
                    pairs.erase(pairs.begin() + long(i));
                }
            }
            if (fds[1].revents & POLLIN) {
                const int c = ::accept(m_listen, nullptr, nullptr);
                const int s = c >= 0 ? ConnectTo(m_target) : -1;
                if (s >= 0) {
                    const int one = 1;
                    ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                    pairs.push_back({c, s});
                } else if (c >= 0) {
                    ::close(c);
                }
            }
        }
        for (const Pair &p : pairs) {
            ::close(p.client);
            ::close(p.server);
        }
    }

    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    int m_port = 0;
    int m_target = 0;
    std::atomic<long> m_turns{0};
    std::thread m_thread;
};

// A second connection to a PostgreSQL store through its own relay, for the
// benchmarks and tests that count round trips; null on SQLite or when the
// relay cannot start.
struct CountedConnection
{
    RoundTripRelay relay;
    std::unique_ptr<Database> db;

    static std::unique_ptr<CountedConnection> To(const Database &store)
    {
        if (store.GetBackend() != Backend::PostgreSQL)
            return nullptr;
        ServerAddress address;
        QString error;
        if (!ServerAddress::Parse(store.Settings().server, QString(), address, error))
            return nullptr;
        auto c = std::make_unique<CountedConnection>();
        if (!c->relay.Start(address.port ? address.port : 5432))
            return nullptr;
        c->db = Database::Connect(c->relay.Through(store), error);
        if (!c->db)
            return nullptr;
        return c;
    }

    // Round trips made while `f` ran.
    template <typename F> long Count(F &&f)
    {
        const long before = relay.Turns();
        f();
        return relay.Turns() - before;
    }
};
