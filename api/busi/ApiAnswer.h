// Internal: the answer codes and texts that the library gives itself (every
// answer that does not come from a server). Texts are GBK on the wire; the
// source keeps them in UTF-8 and the writers convert where the Parts' peers
// expect GBK.
#pragma once

namespace ApiAnswer {

constexpr const char kSuccess[] = "00000000";
constexpr const char kMsgSuccess[] = "处理成功";
constexpr const char kMsgInitSuccess[] = "API初始化成功";

// SendTradeMP: the answer does not fit the caller's buffer (no text).
constexpr const char kMpBufferTooSmall[] = "API00001";

// No handler set an answer code; also a request on a cleared session.
constexpr const char kTimeout[] = "API00002";
constexpr const char kTimeoutBody[] = "rsp_msg=响应超时！#";
constexpr const char kMsgAuthBeforeInit[] = "未初始化成功，不允许认证！";

constexpr const char kLogStartFailed[] = "API00004";
constexpr const char kMsgLogStartFailed[] = "启动日志失败";

constexpr const char kNotAllowed[] = "API00007";
constexpr const char kMsgBrcBeforeLogin[] = "未登录成功，不允许执行广播登录/断开操作！";
constexpr const char kMsgLoginBeforeAuth[] = "未认证成功，不允许登陆！";
constexpr const char kFmtLoginBeforeAuthState[] = "未认证成功，不允许登陆！[%d]";

constexpr const char kBadField[] = "API00010";
constexpr const char kMsgNoUserId[] = "user_id不能为空！";
constexpr const char kMsgNoUserIdOrPwd[] = "user_id或者user_pwd字段缺失";
constexpr const char kMsgBadUserType[] = "user_type字段缺失或者不合法";
constexpr const char kMsgBadTermType[] = "term_type字段缺失或者不合法";
// Our own: a request record whose body_len exceeds its body field.
constexpr const char kMsgBodyTooLong[] = "请求报文长度超出上限";
// Our own: "0005" whose decoded text holds "#", which no pair text can carry
// (the message itself must not hold it either).
constexpr const char kMsgPlainHasSeparator[] = "org_str解码后含有字段分隔符，无法返回";

constexpr const char kBadServer[] = "API00011";
constexpr const char kMsgBadServerInfo[] = "服务器信息有误";
constexpr const char kMsgBadTradeAddress[] = "交易服务地址配置错误！";
// Our own: "8006" while Api.cfg lacks a secret of the links; the missing keys
// follow the text.
constexpr const char kMsgMissingSecrets[] = "Api.cfg缺少设置项，无法认证：";

constexpr const char kAlreadyInit[] = "API00012";
constexpr const char kMsgAlreadyInit[] = "重复初始化，当前api已经初始化成功";

constexpr const char kNotLoggedIn[] = "API00013";
constexpr const char kFmtNotLoggedIn[] = "当前未处于已登录状态，无法签退！[%d]";

constexpr const char kNoInterface[] = "API00014";
constexpr const char kMsgNoInterface[] = "找不到映射接口";

constexpr const char kNoSession[] = "API00016";
constexpr const char kMsgNoSessionLogin[] = "未找到连接，请检查是否认证成功或者连接已经释放";
constexpr const char kMsgNoSessionLogout[] = "未找到连接，请检查是否登录成功或者连接已经释放";

constexpr const char kBadAnswer[] = "API00018";
constexpr const char kMsgBadAnswer[] = "报文解析错误";

constexpr const char kAlreadyLoggedIn[] = "API00019";
constexpr const char kMsgAlreadyLoggedIn[] = "重复登录！当前session处于登录状态！";

constexpr const char kNoMemory[] = "API00020";
constexpr const char kMsgNoMemory[] = "分配内存错误";

// SendTrade: the answer does not fit; the message goes into the buffer.
constexpr const char kBufferTooSmall[] = "API00021";
constexpr const char kMsgBufferTooSmall[] = "响应报文分配的缓冲区不足";

constexpr const char kNoOrgStr[] = "API00024";
constexpr const char kMsgNoOrgStr[] = "org_str字段为空";

}  // namespace ApiAnswer
