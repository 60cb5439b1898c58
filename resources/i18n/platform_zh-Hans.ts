<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
  <context>
    <name>Velarix</name>
    <message>
      <source>Check Again</source>
      <translation>重新检查</translation>
    </message>
    <message>
      <source>Close</source>
      <translation>关闭</translation>
    </message>
    <message>
      <source>Input Access</source>
      <translation>输入权限</translation>
    </message>
    <message>
      <source>Input access is still not available.</source>
      <translation>输入权限仍不可用。</translation>
    </message>
    <message>
      <source>Velarix cannot use the keyboard in this session</source>
      <translation>Velarix 无法在此会话中使用键盘</translation>
    </message>
    <message>
      <source>Velarix copies the text you select and pastes translations by sending keystrokes, and it listens for its hot keys. This needs an X11 session whose display offers synthetic input (the XTEST extension). Log in to an X11 session, then relaunch Velarix.</source>
      <translation>Velarix 通过发送按键来复制您选中的文本并粘贴译文，同时监听它的快捷键。这需要一个显示服务器支持模拟输入（XTEST 扩展）的 X11 会话。请登录 X11 会话，然后重新启动 Velarix。</translation>
    </message>
  </context>
</TS>
