/*
 * Splits a ClickHouse address once into server, path and parameters, then POSTs each query there
 * over one kept connection. Connect is the only way to get an object, as the constructor is
 * private, so Run can count on a client that passed its checks. Run builds the target URL anew for
 * each call and turns both a missing answer and a status other than 200 into an error text that
 * names the server.
 */
#include "services/warehouse/ClickHouseHttp.h"

#include <httplib.h>

namespace services {

std::unique_ptr<ClickHouseHttp> ClickHouseHttp::Connect(const std::string& url,
                                                        std::string& error) {
    constexpr std::string_view kScheme = "http://";
    if (url.compare(0, kScheme.size(), kScheme) != 0 || url.size() == kScheme.size()) {
        error = "'" + url + "' is not a ClickHouse address like http://127.0.0.1:8123";
        return nullptr;
    }
    const std::size_t pathAt = url.find_first_of("/?", kScheme.size());
    std::unique_ptr<ClickHouseHttp> http(new ClickHouseHttp);
    http->address_ = url.substr(0, pathAt);
    std::string rest = pathAt == std::string::npos ? "/" : url.substr(pathAt);
    const std::size_t query = rest.find('?');
    http->path_ = query == 0 ? "/" : rest.substr(0, query);
    http->parameters_ = query == std::string::npos ? "" : rest.substr(query + 1);
    http->client_ = std::make_unique<httplib::Client>(http->address_);
    if (!http->client_->is_valid()) {
        error = "'" + url + "' is not a ClickHouse address like http://127.0.0.1:8123";
        return nullptr;
    }
    http->client_->set_keep_alive(true);
    http->client_->set_connection_timeout(3, 0);
    http->client_->set_read_timeout(60, 0);
    http->client_->set_write_timeout(60, 0);
    return http;
}

// Defined here because the header only declares httplib::Client, and unique_ptr can delete it only
// where the type is complete.
ClickHouseHttp::~ClickHouseHttp() = default;

bool ClickHouseHttp::Run(const std::string& query, const std::string& data, std::string& answer,
                         std::string& error) {
    std::string target = path_ + "?" + parameters_;
    // The body can carry one thing: with data the query moves to the URL, percent-encoded and
    // joined by "&" to the address's own parameters; without data the query itself is the body.
    if (!data.empty())
        target += (parameters_.empty() ? "" : "&") + std::string("query=") +
                  httplib::detail::encode_query_param(query);
    httplib::Result result =
        client_->Post(target.c_str(), data.empty() ? query : data, "text/plain");
    if (!result) {
        error = "ClickHouse at " + address_ + " did not answer (" +
                httplib::to_string(result.error()) + ")";
        return false;
    }
    if (result->status != 200) {
        // Trailing newlines and spaces of the server's message are cut so that the error stays
        // usable inside a longer line.
        std::string message = result->body;
        while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
            message.pop_back();
        error = "ClickHouse at " + address_ + " answered " + std::to_string(result->status) + ": " +
                message;
        return false;
    }
    answer = std::move(result->body);
    return true;
}

}  // namespace services
