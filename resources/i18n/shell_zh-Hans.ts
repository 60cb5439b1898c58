<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
  <context>
    <name>Velarix</name>
    <message>
      <source>Accessibility</source>
      <translation>辅助功能</translation>
    </message>
    <message>
      <source>Accessibility required</source>
      <translation>需要辅助功能权限</translation>
    </message>
    <message>
      <source>Alt + right-click opens the translation menu</source>
      <translation>Alt + 右键单击打开翻译菜单</translation>
    </message>
    <message>
      <source>Behaviour</source>
      <translation>行为</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>取消</translation>
    </message>
    <message>
      <source>Close</source>
      <translation>关闭</translation>
    </message>
    <message>
      <source>Copy</source>
      <translation>复制</translation>
    </message>
    <message>
      <source>Done · %@</source>
      <translation>完成 · %@</translation>
    </message>
    <message>
      <source>Error</source>
      <translation>错误</translation>
    </message>
    <message>
      <source>Get Started</source>
      <translation>开始使用</translation>
    </message>
    <message>
      <source>Hotkey ×2 → %@</source>
      <translation>快捷键 ×2 → %@</translation>
    </message>
    <message>
      <source>Hotkey → %@</source>
      <translation>快捷键 → %@</translation>
    </message>
    <message>
      <source>Input access looks granted but does not work. Relaunch Velarix to pick it up.</source>
      <translation>输入权限看似已授予，但并未生效。请重新启动 Velarix 以使其生效。</translation>
    </message>
    <message>
      <source>OK</source>
      <translation>好</translation>
    </message>
    <message>
      <source>Original</source>
      <translation>原文</translation>
    </message>
    <message>
      <source>Press the hot key twice to also show the result window</source>
      <translation>按两次快捷键时同时显示结果窗口</translation>
    </message>
    <message>
      <source>Quit</source>
      <translation>退出</translation>
    </message>
    <message>
      <source>Ready</source>
      <translation>就绪</translation>
    </message>
    <message>
      <source>Relaunch Velarix</source>
      <translation>重新启动 Velarix</translation>
    </message>
    <message>
      <source>Replace the selection with the translation</source>
      <translation>用译文替换所选内容</translation>
    </message>
    <message>
      <source>Request Permission…</source>
      <translation>请求权限…</translation>
    </message>
    <message>
      <source>Select text in any application and press a language pair's hot key: Velarix translates it and puts the translation in place of the selection.</source>
      <translation>在任意应用中选中文本并按下某个语言对的快捷键：Velarix 会翻译它，并用译文替换所选内容。</translation>
    </message>
    <message>
      <source>Settings…</source>
      <translation>设置…</translation>
    </message>
    <message>
      <source>Timing details</source>
      <translation>耗时详情</translation>
    </message>
    <message>
      <source>To copy the selection and paste the translation, Velarix needs permission to send and watch keyboard and mouse input.</source>
      <translation>为了复制所选内容并粘贴译文，Velarix 需要发送和监视键盘与鼠标输入的权限。</translation>
    </message>
    <message>
      <source>Translate</source>
      <translation>翻译</translation>
    </message>
    <message>
      <source>Translate %@</source>
      <translation>翻译 %@</translation>
    </message>
    <message>
      <source>Translate %@ (window)</source>
      <translation>翻译 %@（窗口）</translation>
    </message>
    <message>
      <source>Translated · %@</source>
      <translation>已翻译 · %@</translation>
    </message>
    <message>
      <source>Translating %@…</source>
      <translation>正在翻译 %@…</translation>
    </message>
    <message>
      <source>Translation</source>
      <translation>译文</translation>
    </message>
    <message>
      <source>Translation Window</source>
      <translation>翻译窗口</translation>
    </message>
    <message>
      <source>Translation failed</source>
      <translation>翻译失败</translation>
    </message>
    <message>
      <source>Type or paste text to translate</source>
      <translation>输入或粘贴要翻译的文本</translation>
    </message>
    <message>
      <source>Velarix Settings</source>
      <translation>Velarix 设置</translation>
    </message>
    <message>
      <source>Velarix can copy and paste in other applications.</source>
      <translation>Velarix 可以在其他应用中复制和粘贴。</translation>
    </message>
    <message>
      <source>Velarix cannot send keyboard input in this session.</source>
      <translation>Velarix 无法在此会话中发送键盘输入。</translation>
    </message>
    <message>
      <source>Welcome to Velarix</source>
      <translation>欢迎使用 Velarix</translation>
    </message>
    <message>
      <source>⌥‑click → %@</source>
      <translation>⌥‑点击 → %@</translation>
    </message>
    <message>
      <source>⌥‑menu: %@</source>
      <translation>⌥‑menu：%@</translation>
    </message>
    <message>
      <source>⌥‑menu: active</source>
      <translation>⌥‑menu：已启用</translation>
    </message>
    <message>
      <source>⌥‑menu: waiting for Accessibility…</source>
      <translation>⌥‑menu：正在等待辅助功能权限…</translation>
    </message>
  </context>
</TS>
