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
      <source>Alt + right-click is taken by another program</source>
      <translation>Alt + 右键已被其他程序占用</translation>
    </message>
    <message>
      <source>Alt‑click → %@</source>
      <translation>Alt‑点击 → %@</translation>
    </message>
    <message>
      <source>Alt‑menu: %@</source>
      <translation>Alt‑menu：%@</translation>
    </message>
    <message>
      <source>Alt‑menu: active</source>
      <translation>Alt‑menu：已启用</translation>
    </message>
    <message>
      <source>Alt‑menu: waiting for Accessibility…</source>
      <translation>Alt‑menu：正在等待辅助功能权限…</translation>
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
      <source>Hotkey ×2 → %@</source>
      <translation>快捷键 ×2 → %@</translation>
    </message>
    <message>
      <source>Hotkey → %@</source>
      <translation>快捷键 → %@</translation>
    </message>
    <message>
      <source>Not pasted · %@</source>
      <translation>未粘贴 · %@</translation>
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
      <source>Request Permission…</source>
      <translation>请求权限…</translation>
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
      <source>Velarix Settings</source>
      <translation>Velarix 设置</translation>
    </message>
    <message>
      <source>Welcome to Velarix</source>
      <translation>欢迎使用 Velarix</translation>
    </message>
  </context>
</TS>
