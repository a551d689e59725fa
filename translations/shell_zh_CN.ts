<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CMainFrame</name>
    <message>
        <source>Video Wall Console</source>
        <translation>视频拼接控制系统</translation>
    </message>
</context>
<context>
    <name>ConsoleApp</name>
    <message>
        <source>The last run ended in a crash. Its report is %1; please send it with a description of what you did.</source>
        <translation>上次运行异常退出。崩溃报告为 %1；请将它连同您当时的操作说明一起发送给我们。</translation>
    </message>
</context>
<context>
    <name>CWndLogin</name>
    <message>
        <source>Device     </source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Video control system</source>
        <translation>M-多媒体拼接中控系统</translation>
    </message>
    <message>
        <source>Video processor terminal</source>
        <translation>P-图像处理终端控制</translation>
    </message>
    <message>
        <source>Please enter your password</source>
        <translation>请输入密码</translation>
    </message>
    <message>
        <source>Remember password</source>
        <translation>记住密码</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>登  录</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>The password cannot be empty！</source>
        <translation>密码不能为空！</translation>
    </message>
    <message>
        <source>Incorrect password entry！</source>
        <translation>密码输入错误！</translation>
    </message>
    <message>
        <source>It has been detected that you have not configured the screen protocol, please select the protocol that you want to control the screen！</source>
        <translation>检测到您还未配置屏幕协议，请选择需要控制屏幕的协议！</translation>
    </message>
</context>
<context>
    <name>CWndMain</name>
    <message>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>最大化</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>还原</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
</context>
<context>
    <name>CCommonDialog</name>
    <message>
        <source>Confirm</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
</TS>
