// A query to ClickHouse over its HTTP interface: the query text in the URL's
// "query" parameter and the data (rows to insert) as the POST body, or the
// query alone as the body. The answer is the body of a 200, or an error with
// the server's own message.
//
// An address is http://HOST:PORT, optionally with a path and parameters the
// server takes (http://127.0.0.1:8123/?database=ember). One client keeps its
// connection open between queries; it is not for use by two threads at once.
#pragma once

#include <memory>
#include <string>

namespace httplib {
class Client;
}

namespace services {

class ClickHouseHttp {
public:
    // False with `error` set when `url` is not an http:// address with a host and port.
    static std::unique_ptr<ClickHouseHttp> Connect(const std::string& url, std::string& error);
    ~ClickHouseHttp();

    // Runs `query`, with `data` as its input when not empty; false with `error` set.
    bool Run(const std::string& query, const std::string& data, std::string& answer,
             std::string& error);
    const std::string& Address() const { return address_; }

private:
    ClickHouseHttp() = default;

    std::unique_ptr<httplib::Client> client_;
    std::string address_;     // scheme, host and port
    std::string path_;        // the path, "/" when none
    std::string parameters_;  // the URL's own parameters, joined to the query's
};

}  // namespace services
