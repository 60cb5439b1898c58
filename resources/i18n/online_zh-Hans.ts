<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
  <context>
    <name>Velarix</name>
    <message>
      <source>Cloudflare config is not loaded yet. Restart the app or refresh in Settings.</source>
      <translation>Cloudflare 配置尚未加载。请重新启动应用或在设置中刷新。</translation>
    </message>
    <message>
      <source>Cloudflare error %lld: %@</source>
      <translation>Cloudflare 错误 %lld：%@</translation>
    </message>
    <message>
      <source>Cloudflare returned an empty translation.</source>
      <translation>Cloudflare 返回了空的译文。</translation>
    </message>
    <message>
      <source>Invalid Cloudflare Worker URL.</source>
      <translation>Cloudflare Worker URL 无效。</translation>
    </message>
    <message>
      <source>The Velarix online service has no address configured. Set it in the setting vx.cloudflareWorkerURL.</source>
      <translation>尚未为 Velarix 在线服务配置地址。请在设置项 vx.cloudflareWorkerURL 中设置。</translation>
    </message>
    <message>
      <source>The install token for Cloudflare translations cannot be stored because the keychain is not available. Unlock or set up your keyring and try again.</source>
      <translation>无法保存 Cloudflare 翻译的安装令牌，因为钥匙串不可用。请解锁或设置密钥环后重试。</translation>
    </message>
    <message>
      <source>This install is blocked from Cloudflare translations.</source>
      <translation>此安装已被禁止使用 Cloudflare 翻译。</translation>
    </message>
    <message>
      <source>This install is blocked: %@</source>
      <translation>此安装已被封禁：%@</translation>
    </message>
    <message>
      <source>This install is not authorized for Cloudflare translations.</source>
      <translation>此安装未获授权使用 Cloudflare 翻译。</translation>
    </message>
    <message>
      <source>Too many requests. Try again in %lld hour(s).</source>
      <translation>请求过多。请在 %lld 小时后重试。</translation>
    </message>
    <message>
      <source>Too many requests. Try again in %lld minute(s).</source>
      <translation>请求过多。请在 %lld 分钟后重试。</translation>
    </message>
    <message>
      <source>Too many requests. Try again in %lld second(s).</source>
      <translation>请求过多。请在 %lld 秒后重试。</translation>
    </message>
    <message>
      <source>Unexpected response from Cloudflare.</source>
      <translation>Cloudflare 返回了意外的响应。</translation>
    </message>
  </context>
</TS>
