<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
  <context>
    <name>Velarix</name>
    <message>
      <source>A network error occurred (code %d).</source>
      <translation>发生网络错误（代码 %d）。</translation>
    </message>
    <message>
      <source>A secure connection to the server could not be made.</source>
      <translation>无法与服务器建立安全连接。</translation>
    </message>
    <message>
      <source>A server with the specified hostname could not be found.</source>
      <translation>找不到具有指定主机名的服务器。</translation>
    </message>
    <message>
      <source>API error %lld</source>
      <translation>API 错误 %lld</translation>
    </message>
    <message>
      <source>API error %lld: %@</source>
      <translation>API 错误 %lld：%@</translation>
    </message>
    <message>
      <source>API key is not set. Open Settings and add your key.</source>
      <translation>尚未设置 API 密钥。请打开设置并添加您的密钥。</translation>
    </message>
    <message>
      <source>Accessibility permission is required to replace text. Velarix needs an X11 session that allows synthetic keyboard input (XTEST); see Velarix Settings → Accessibility.</source>
      <translation>替换文本需要辅助功能权限。Velarix 需要允许模拟键盘输入（XTEST）的 X11 会话；详见“Velarix 设置”→“辅助功能”。</translation>
    </message>
    <message>
      <source>Could not connect to the server.</source>
      <translation>无法连接到服务器。</translation>
    </message>
    <message>
      <source>Could not paste the translated text.</source>
      <translation>无法粘贴译文。</translation>
    </message>
    <message>
      <source>Invalid API URL.</source>
      <translation>API 网址无效。</translation>
    </message>
    <message>
      <source>Keys are sent only over HTTPS or to this computer. Check the API address.</source>
      <translation>密钥只会通过 HTTPS 发送或发送到本机。请检查 API 地址。</translation>
    </message>
    <message>
      <source>No keychain service is running, so the API key cannot be read.</source>
      <translation>没有正在运行的钥匙串服务，因此无法读取 API 密钥。</translation>
    </message>
    <message>
      <source>No text selected.</source>
      <translation>未选择文本。</translation>
    </message>
    <message>
      <source>Offline engine stopped. Try translating again.</source>
      <translation>离线引擎已停止。请重新翻译。</translation>
    </message>
    <message>
      <source>The API key contains characters that cannot be sent, such as a line break or a tab. Open Settings and enter your key again.</source>
      <translation>API 密钥包含无法发送的字符，例如换行符或制表符。请打开设置并重新输入您的密钥。</translation>
    </message>
    <message>
      <source>The answer from %@ was far too large and was not read.</source>
      <translation>来自 %@ 的回复过大，未被读取。</translation>
    </message>
    <message>
      <source>The data couldn't be read because it isn't in the correct format.</source>
      <translation>无法读取数据，因为其格式不正确。</translation>
    </message>
    <message>
      <source>The keyboard layout has no key for the copy keystroke. Add a layout with Latin letters, such as English (US), and try again.</source>
      <translation>当前键盘布局中没有用于复制快捷键的按键。请添加一个含拉丁字母的布局（例如“英语（美国）”），然后重试。</translation>
    </message>
    <message>
      <source>The keychain is locked, so the API key cannot be read; unlock it and try again.</source>
      <translation>钥匙串已锁定，无法读取 API 密钥；请解锁后重试。</translation>
    </message>
    <message>
      <source>The network connection was lost.</source>
      <translation>网络连接已中断。</translation>
    </message>
    <message>
      <source>The request timed out.</source>
      <translation>请求超时。</translation>
    </message>
    <message>
      <source>The request was cancelled.</source>
      <translation>请求已取消。</translation>
    </message>
    <message>
      <source>The server redirected the request to an address that is not followed.</source>
      <translation>服务器将请求重定向到了不予跟随的地址。</translation>
    </message>
    <message>
      <source>Unexpected response from the AI provider.</source>
      <translation>AI 提供商返回了意外的响应。</translation>
    </message>
  </context>
</TS>
